#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace quillory {

// Whether the studio is analysing a photo, drawing or saving. Meanwhile the
// controls that would disturb that work are disabled and a wait cursor shows;
// presses made then, by mouse, keyboard or the accessibility bus, are dropped
// rather than queued, and actions started some other way must not run. The
// window itself takes no keys, clicks or wheel turns meanwhile, so that its
// shortcuts and context menus do nothing then either. The keyboard focus
// waits on the window meanwhile and returns to the control that had it, so
// that it never falls to a control left enabled ("Sulje").
class BusyState {
public:
    // `controls` are disabled while the studio is busy; "Sulje" and the
    // window's own close are not among them.
    void guard(std::initializer_list<QWidget*> controls);

    [[nodiscard]] bool active() const { return depth_ > 0; }

    // Runs `work` with the studio busy and returns what it returns; its
    // exceptions pass through. When the outermost work ends, the input that
    // arrived meanwhile, whatever the window system had sent by then
    // included, is delivered to the still deaf window and disabled controls,
    // which drop it, before they take input again.
    template <typename Work>
    decltype(auto) run(Work&& work)
    {
        const Scope scope(*this);
        return work();
    }

    // Runs `work` with the studio busy and returns the description of the
    // failure it threw, or nothing when it succeeded; the error box that
    // reports it belongs after the busy time, not under a wait cursor.
    template <typename Work>
    std::optional<QString> run_catching(Work&& work)
    {
        try {
            run(std::forward<Work>(work));
        } catch (const std::exception& error) {
            return QString::fromStdString(error.what());
        }
        return std::nullopt;
    }

private:
    class Scope {
    public:
        explicit Scope(BusyState& busy);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyState& busy_;
    };

    void begin();
    void end();
    // The window of the guarded controls, or none before guard().
    [[nodiscard]] QWidget* window() const;
    void drop_window_input(bool dropped);
    void enable_controls(bool enabled);
    void park_focus();
    void return_focus();

    std::vector<QPointer<QWidget>> controls_;
    std::unique_ptr<QObject> input_drop_;
    QPointer<QWidget> focus_before_;
    int depth_ = 0;
};

}  // namespace quillory
