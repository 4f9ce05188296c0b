#!/usr/bin/env bash
# Whom scripts/run.sh and scripts/test.sh build and start as: the person who
# typed them. Runs the decision with made-up uids and SUDO_USER values, and,
# as root, the whole hand-over to an account every Debian system has.
set -uo pipefail
source "$(dirname "$0")/../../scripts/person.sh"
failures=0

expect() {  # WHAT EXPECTED ACTUAL
  if [[ $2 != "$3" ]]; then
    echo "FAIL: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# uid, SUDO_USER, the account to go on as ("" stays), status
cases=(
  "1000|alice||0"             # an ordinary user: stays
  "0|||0"                     # root logged in as root: stays root
  "0|root||0"                 # sudo from a root shell: stays root
  "0|nobody|nobody|0"         # sudo by a user: goes on as that user
  "0|no-such-person-here||1"  # a SUDO_USER without an account: refused
)
for row in "${cases[@]}"; do
  IFS='|' read -r uid sudo_user expected expected_status <<<"$row"
  actual=$(person_for "$uid" "$sudo_user" 2>/dev/null)
  status=$?
  expect "person_for $uid '$sudo_user'" "$expected" "$actual"
  expect "status of person_for $uid '$sudo_user'" "$expected_status" "$status"
done

environment=$(person_environment nobody)
expect "HOME of nobody" "HOME=$(getent passwd nobody | cut -d: -f6)" "$(grep ^HOME= <<<"$environment")"
expect "USER of nobody" "USER=nobody" "$(grep ^USER= <<<"$environment")"

if ((EUID == 0)); then
  # A script that hands over as the real ones do, in a folder nobody may write.
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  chmod 0777 "$folder"
  cp "$(dirname "$0")/../../scripts/person.sh" "$folder/"
  cat >"$folder/start.sh" <<'SCRIPT'
#!/usr/bin/env bash
cd "$(dirname "$0")"
source ./person.sh
continue_as_person ./start.sh "$@"
echo "$(id -un) $HOME $*"
SCRIPT
  chmod 0755 "$folder/start.sh" "$folder"/person.sh
  expect "handed over through sudo" "nobody $(getent passwd nobody | cut -d: -f6) --flag" \
    "$(SUDO_USER=nobody "$folder/start.sh" --flag | tail -n 1)"
  expect "root without sudo" "root $HOME --flag" "$(env -u SUDO_USER "$folder/start.sh" --flag)"
fi

((failures == 0)) && echo "all cases passed"
exit $((failures > 0))
