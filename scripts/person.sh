# Sourced by the scripts that build and start Quillory or run its tests, so
# that they work as the person who typed them: root is needed only to install
# packages. Started through sudo by an ordinary user, they install as root and
# then go on as that user, in that user's home and desktop session, so that
# the pictures land in their own home and the build belongs to them.

# The account a script started with uid UID and sudo's SUDO_USER should go on
# as: that user when root was reached through sudo, nothing when the script
# already runs as the person (an ordinary user, or root logged in as root).
person_for() {
  local uid=$1 sudo_user=$2
  ((uid == 0)) && [[ -n $sudo_user && $sudo_user != root ]] || return 0
  if ! getent passwd "$sudo_user" >/dev/null; then
    echo "SUDO_USER=$sudo_user names no account on this machine." >&2
    return 1
  fi
  printf '%s\n' "$sudo_user"
}

# The variables, one NAME=value a line, that put a program in the person's
# own home and desktop session: sudo keeps DISPLAY and XAUTHORITY but gives
# root's HOME and drops the session's runtime folder and bus.
person_environment() {
  local name=$1 uid home
  IFS=: read -r _ _ uid _ _ home _ < <(getent passwd "$name")
  printf '%s\n' "HOME=$home" "USER=$name" "LOGNAME=$name"
  local runtime=/run/user/$uid
  if [[ -d $runtime ]]; then
    echo "XDG_RUNTIME_DIR=$runtime"
    [[ -S $runtime/bus ]] && echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus"
  fi
  return 0
}

# Through sudo, runs this script ("$@": its path and arguments) again as the
# person who typed it, handing back the build folders an earlier run as root
# left; otherwise returns and the script goes on as it is.
continue_as_person() {
  local person
  person=$(person_for "$EUID" "${SUDO_USER:-}")
  [[ -n $person ]] || return 0
  if ! runuser -u "$person" -- test -w .; then
    echo "$person cannot write to $PWD: put Quillory in a folder of your own." >&2
    exit 1
  fi
  local folder
  for folder in build build-app build-sanitize build-package; do
    if [[ -d $folder && $(stat -c %U "$folder") != "$person" ]]; then
      echo "Handing $folder/ (built as root before) to $person."
      chown -R "$person:" "$folder"
    fi
  done
  local environment
  mapfile -t environment < <(person_environment "$person")
  echo "Going on as $person."
  exec runuser -u "$person" -- env "${environment[@]}" "$@"
}
