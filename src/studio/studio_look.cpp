/*
 * Builds one Qt style sheet from a text template and hangs it on a window, so the look of the
 * widgets beneath it is decided here and not where they are created. Widgets and rules meet only
 * through strings: a tag stored as a dynamic property, or an object name. The template is filled
 * in when the theme is applied, because the font family depends on what is installed on the
 * machine. Button rules that add a 2px focus border take the same 2px off the padding (10px 14px
 * becomes 8px 12px), so a button keeps its size when the focus arrives.
 */
#include "studio_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QWidget>

namespace quillory {
namespace {

// Each rule names a style of the studio (by the widget's "studioStyle"
// property) or one plain widget (by object name). The upper-case names stand
// for the named colours, the font family and the focus ring's width. While
// the studio is busy, disabled controls fade toward the sidebar's colour.
constexpr const char* STYLE_SHEET = R"(
#studio, #layout { background-color: APP_BG; }

QFrame[studioStyle="Sidebar.TFrame"] { background-color: PANEL_BG; }
#sidebar_scroll, #sidebar_scroll > QWidget { background: transparent; }
#sidebar_scroll QScrollBar:vertical { background: PANEL_BG; width: 8px; margin: 0; }
#sidebar_scroll QScrollBar::handle:vertical {
    background: #334155; border-radius: 4px; min-height: 24px;
}
#sidebar_scroll QScrollBar::add-line:vertical, #sidebar_scroll QScrollBar::sub-line:vertical {
    height: 0;
}
#sidebar_scroll QScrollBar::add-page:vertical, #sidebar_scroll QScrollBar::sub-page:vertical {
    background: none;
}
QFrame[studioStyle="CanvasCard.TFrame"] { background-color: CARD_BG; }

QLabel[studioStyle="SidebarTitle.TLabel"] {
    background-color: PANEL_BG; color: white; font: bold 24pt "FONT_FAMILY";
}
QLabel[studioStyle="SidebarText.TLabel"] {
    background-color: PANEL_BG; color: TEXT_LIGHT; font: 11pt "FONT_FAMILY";
}

QPushButton[studioStyle="Art.TButton"] {
    background-color: ACCENT; color: white; border: 0; outline: 0;
    font: bold 11pt "FONT_FAMILY"; padding: 10px 14px;
}
QPushButton[studioStyle="Art.TButton"]:hover,
QPushButton[studioStyle="Art.TButton"]:pressed { background-color: #ea580c; }
QPushButton[studioStyle="Art.TButton"]:focus { border: 2px solid white; padding: 8px 12px; }
QPushButton[studioStyle="Art.TButton"]:disabled { background-color: #79411f; color: #bca08f; }

QPushButton[studioStyle="Secondary.TButton"] {
    background-color: #dbe4f0; color: TEXT_DARK; border: 0;
    font: bold 10pt "FONT_FAMILY"; padding: 9px 12px;
}
QPushButton[studioStyle="Secondary.TButton"]:hover,
QPushButton[studioStyle="Secondary.TButton"]:pressed { background-color: #c4d2e3; }
QPushButton[studioStyle="Secondary.TButton"]:focus {
    border: 2px solid ACCENT; padding: 7px 10px;
}
QPushButton[studioStyle="Secondary.TButton"]:disabled { background-color: #6c7481; color: #3e4656; }

QComboBox[studioStyle="Studio.TCombobox"] {
    background-color: white; color: TEXT_DARK; padding: 6px; font: 10pt "FONT_FAMILY";
    combobox-popup: 0;
}
QComboBox[studioStyle="Studio.TCombobox"]:disabled { background-color: #7c8088; color: #464c59; }
QComboBox[studioStyle="Studio.TCombobox"]:focus { border: 2px solid ACCENT; padding: 5px; }
QComboBox[studioStyle="Studio.TCombobox"] QAbstractItemView {
    background-color: white; color: TEXT_DARK;
    selection-background-color: ACCENT; selection-color: white;
}
QComboBox[studioStyle="Studio.TCombobox"] QAbstractItemView::item { padding: 5px 6px; }

QCheckBox[studioStyle="Studio.TCheckbutton"] {
    background-color: PANEL_BG; color: TEXT_LIGHT; font: 10pt "FONT_FAMILY"; spacing: 8px;
}
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator {
    width: 12px; height: 12px; border: 2px solid #cbd5e1; border-radius: 3px;
    background-color: PANEL_BG;
}
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator:checked {
    background-color: ACCENT; border-color: ACCENT;
}
QCheckBox[studioStyle="Studio.TCheckbutton"]:focus { color: white; }
QCheckBox[studioStyle="Studio.TCheckbutton"]:disabled { color: #7b8392; }
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator:disabled { border-color: #656d7b; }
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator:checked:disabled {
    background-color: #79411f; border-color: #79411f;
}
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator:focus { border-color: ACCENT; }
QCheckBox[studioStyle="Studio.TCheckbutton"]::indicator:checked:focus { border-color: white; }

#palette_strip { background-color: PANEL_BG; }

#preview_shell { background-color: #1e293b; border: 0; }
#preview_label {
    background-color: #1e293b; color: #cbd5e1; font: bold 11pt "FONT_FAMILY";
    border: FOCUS_RING solid #1e293b; padding: FOCUS_RING;
}
#preview_label:focus { border-color: ACCENT; }

#status_card { background-color: #0b1220; }
#status_label {
    background-color: #0b1220; color: #f8fafc; padding: 14px; font: 10pt "FONT_FAMILY";
}

#header { background-color: CARD_BG; }
#canvas_title { background-color: CARD_BG; color: TEXT_DARK; font: bold 22pt "FONT_FAMILY"; }
#canvas_subtitle { background-color: CARD_BG; color: #64748b; font: 11pt "FONT_FAMILY"; }
#canvas_host { background-color: #e2e8f0; border: FOCUS_RING solid #e2e8f0; }
#canvas_host:focus { border-color: ACCENT; }

QMessageBox { background-color: PANEL_BG; }
QMessageBox QLabel {
    background-color: PANEL_BG; color: TEXT_LIGHT; font: 11pt "FONT_FAMILY"; padding: 12px 8px;
}
QMessageBox QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
QMessageBox QPushButton {
    background-color: #dbe4f0; color: TEXT_DARK; border: 0;
    font: bold 10pt "FONT_FAMILY"; padding: 8px 14px; min-width: 72px; margin: 0 12px 12px 0;
}
QMessageBox QPushButton:hover, QMessageBox QPushButton:pressed { background-color: #c4d2e3; }
QMessageBox QPushButton:focus { border: 2px solid ACCENT; padding: 6px 12px; }

QMenu {
    background-color: white; color: TEXT_DARK; font: 10pt "FONT_FAMILY";
    border: 1px solid #cbd5e1; padding: 4px 0;
}
QMenu::item { padding: 6px 28px 6px 28px; }
QMenu::item:selected { background-color: ACCENT; color: white; }
QMenu::item:disabled { color: #94a3b8; }
QMenu::separator { height: 1px; background: #e2e8f0; margin: 4px 10px; }
QMenu::indicator { width: 12px; height: 12px; left: 8px; }
QMenu::indicator:checked { image: url(:/check_mark_dark.svg); }
QMenu::indicator:checked:selected { image: url(:/check_mark.svg); }
)";

// Fills the template afresh on each call, fonts looked up again, and keeps no copy. The result is
// plain text: a mistyped name in the template is not caught here but stays in the sheet as it is.
QString studio_style_sheet()
{
    // The template is plain ASCII, which Latin-1 reads unchanged; a character outside ASCII typed
    // into it would come out as several wrong ones.
    QString sheet = QString::fromLatin1(STYLE_SHEET);
    // The ring's width gets its unit here: 2 becomes "2px", so "border: FOCUS_RING solid" reads
    // "border: 2px solid". The family goes in bare, since the template already has the quotes that
    // hold a name with a space together.
    const std::pair<const char*, QString> names[] = {
        {"APP_BG", APP_BG},
        {"PANEL_BG", PANEL_BG},
        {"CARD_BG", CARD_BG},
        {"ACCENT", ACCENT},
        {"TEXT_DARK", TEXT_DARK},
        {"TEXT_LIGHT", TEXT_LIGHT},
        {"FONT_FAMILY", studio_font_family()},
        {"FOCUS_RING", QStringLiteral("%1px").arg(FOCUS_RING_WIDTH)},
    };
    // This is a case-sensitive replacement of plain substrings, not of whole words. No name may
    // therefore be part of another: a new ACCENT_DARK would turn into "#f97316_DARK" when ACCENT
    // is replaced. The values are searched by the later passes too, so they must not contain a
    // name themselves.
    for (const auto& [name, value] : names) sheet.replace(QLatin1String(name), value);
    return sheet;
}

}  // namespace

// Asks the font database, so the application object must exist before the call.
QString studio_font_family()
{
    for (const char* family : {"Avenir Next", "Lato", "URW Gothic"}) {
        // The first installed family wins: with Lato and URW Gothic present but no Avenir Next,
        // the answer is Lato.
        if (QFontDatabase::hasFamily(QLatin1String(family))) return QLatin1String(family);
    }
    // Returned without a lookup, so the caller gets a non-empty name on any machine; Qt's font
    // matching then settles on a real font.
    return QStringLiteral("Sans Serif");
}

// The name must match a rule's studioStyle value exactly, and the widget must be of that rule's
// class: "Art.TButton" has rules for QPushButton only. A name without a rule raises no error. Set
// it before the widget is first shown, because Qt does not restyle a widget when a property
// changes later.
void set_studio_style(QWidget* widget, const char* style_name)
{
    widget->setProperty("studioStyle", QString::fromLatin1(style_name));
}

// Called before the window's children are built, this still reaches them: a widget takes on the
// sheets of its ancestors when it joins them, and so do menus and message boxes whose parent is
// the window.
void apply_studio_theme(QWidget* window)
{
    // Unlike the sheet, this holds for the whole application, which takes ownership of the new
    // style. Fusion draws whatever the rules leave open.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The "#studio" rule finds the window by this name and gives it its background; any object
    // name set earlier is replaced.
    window->setObjectName(QStringLiteral("studio"));
    window->setStyleSheet(studio_style_sheet());
}

}  // namespace quillory
