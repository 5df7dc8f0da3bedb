#!/usr/bin/env bash
# The program run under gdb, writing to $KQ_STAMPS the wall clock (ms) of each bill the club
# floor takes ("bill-taken MS") and each guest it sends to a service ("sent MS"): what the
# game did with the paced player's clicks, which its log does not say.
#   stamped.sh PROGRAM ARGS...
# Needs gdb and a program built with symbols (the test builds' -g1 is enough).
set -euo pipefail
: "${KQ_STAMPS:?KQ_STAMPS names the stamps file}"
cmds=$(mktemp)
trap 'rm -f "$cmds"' EXIT
cat >"$cmds" <<'EOF'
set pagination off
set confirm off
handle SIGPIPE nostop noprint pass
handle SIGTERM nostop noprint pass
handle SIGINT nostop noprint pass
break game::vn::vo::Scene::onBillClicked
commands
silent
shell printf 'bill-taken %s\n' "$(date +%s%3N)" >>"$KQ_STAMPS"
continue
end
break game::vn::vo::Scene::navigateClient
commands
silent
shell printf 'sent %s\n' "$(date +%s%3N)" >>"$KQ_STAMPS"
continue
end
run
EOF
gdb -q -batch -x "$cmds" --args "$@"
