/*
 * Maps an errno value to a lower-case Finnish phrase without a full stop. The number comes as an
 * argument, so later calls that change errno do not affect the text.
 */
#include "base/system_error.h"

#include <cerrno>
#include <string>

namespace quillory {

std::string system_error_text(int error_number)
{
    switch (error_number) {
        case ENOSPC:
            return "levy on täynnä";
        case EDQUOT:
            return "levytila on käytetty loppuun";
        case EROFS:
            return "levy on kirjoitussuojattu";
        // Both refusals mean the same to a user, though the system tells file permissions from
        // operations not permitted.
        case EACCES:
        case EPERM:
            return "ei käyttöoikeutta";
        case ENOENT:
            return "tiedostoa tai kansiota ei ole";
        case ENOTDIR:
            return "polun osa ei ole kansio";
        // Replacing a directory by a file or renaming onto a non-empty one fails with these.
        case EISDIR:
        case ENOTEMPTY:
            return "samanniminen kansio on jo olemassa";
        case EEXIST:
            return "samanniminen tiedosto on jo olemassa";
        case ENOMEM:
            return "muisti loppui";
        case EIO:
            return "levyn luku- tai kirjoitusvirhe";
        case ENAMETOOLONG:
            return "nimi on liian pitkä";
        case ELOOP:
            return "liian monta symbolista linkkiä peräkkäin";
        // An unlisted number such as 110 gives "järjestelmävirhe 110".
        default:
            // The system's own words are English; its number lets one look them up.
            return "järjestelmävirhe " + std::to_string(error_number);
    }
}

}  // namespace quillory
