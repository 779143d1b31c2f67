#!/usr/bin/env bash
# Builds the game's web page and serves it on http://localhost:8000/ (PORT=N for another port).
# Installs what building it needs first, if anything is missing. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: PORT must be a port number from 1 to 65535, not '$port'" >&2
  exit 2
fi
# A port in use is said now, not after the long build; the server says it again should the port
# be taken while the page builds.
python3 - "$port" <<'PY'
import socket, sys

port = int(sys.argv[1])
probe = socket.socket()
probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds it
try:
    probe.bind(("127.0.0.1", port))
except OSError as error:
    print(f"web.sh: cannot serve on port {port}: {error.strerror}; "
          f"choose another port with PORT=N tools/web.sh", file=sys.stderr)
    sys.exit(1)
finally:
    probe.close()
PY
tools/deps.sh --web
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
# The server is taken apart from python3 -m http.server so that a port in use is one line that
# says what to do, not a traceback.
exec python3 - "$port" build/web <<'PY'
import functools, http.server, sys

port, folder = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    print(f"web.sh: cannot serve on port {port}: {error.strerror}; "
          f"choose another port with PORT=N tools/web.sh", file=sys.stderr)
    sys.exit(1)
print(f"Quellix is at http://localhost:{port}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
