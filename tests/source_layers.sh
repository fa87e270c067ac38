#!/bin/sh
# The screens sit below the application layer: only src/ui/app builds panes
# from the pane table, looks services up and reaches the API client, so no
# other file under src/ui includes one of its headers or the API client's.
cd "$(dirname "$0")/.." || exit 2
status=0
for pattern in '"ui/app/' '"domain/api/api_service.h"'; do
    found=$(grep -rn --include='*.h' --include='*.cpp' "#include $pattern" src/ui | grep -v '^src/ui/app/')
    if [ -n "$found" ]; then
        echo "outside src/ui/app, included: $pattern"
        echo "$found"
        status=1
    fi
done
exit $status
