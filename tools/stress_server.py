#!/usr/bin/env python3
"""The reference server probed as a crowd of users and as an attacker would,
on loopback only, each probe on a server of its own, bounded in time.

Prints one table: kill -9 rounds under writers (every answered write looked
for after the restart), many clients with mixed requests, sustained writes
(peak resident memory), SIGTERM after a burst, idle and half-sent
connections, a tile flood against the API, a pairing flood, and one row per
bad input (its status, and whether the data is intact after it).

Usage: stress_server.py SANDBOX_BINARY  (scripts/stress builds it and runs this)
Only the standard library: nothing to install.
"""

import hashlib
import http.client
import json
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HOST = "127.0.0.1"
KEY = "stress-" + os.urandom(8).hex()
rows = []  # (probe, measure, result)


def row(probe, measure, result):
    rows.append((probe, measure, result))
    print(f"  {probe}: {measure}: {result}", file=sys.stderr, flush=True)


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


class Server:
    """One tavo-plin-sandbox process on free loopback ports."""

    def __init__(self, binary, db, args=()):
        self.db = db
        env = dict(os.environ, TAVO_SANDBOX_API_KEY=KEY, QT_QPA_PLATFORM="offscreen")
        self.log = open(db + ".log", "ab")
        self.proc = subprocess.Popen(
            [binary, "--db", db, "--host", HOST, "--port", "0", "--activation-port", "0", *args],
            stdout=subprocess.PIPE, stderr=self.log, env=env)
        text = b""
        while b"ready in" not in text:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the server did not start; see " + db + ".log")
            text += line
        self.api_port = int(re.search(rb"product API: http://[^:]+:(\d+)", text).group(1))
        self.pairing_port = int(re.search(rb"activation server: http://[^:]+:(\d+)", text).group(1))
        threading.Thread(target=self.proc.stdout.read, daemon=True).start()

    @property
    def pid(self):
        return self.proc.pid

    def kill(self):
        self.proc.kill()
        self.proc.wait()
        self.log.close()

    def terminate(self):
        """SIGTERM; the milliseconds until the process is gone."""
        started = time.monotonic()
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(timeout=60)
        self.log.close()
        return (time.monotonic() - started) * 1000

    def memory_kb(self, field):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0


def call(port, method, path, body=None, key=KEY, headers=None, conn=None, timeout=30):
    """One request; (status, body). Raises OSError / HTTPException when the connection fails."""
    own = conn is None
    if own:
        conn = http.client.HTTPConnection(HOST, port, timeout=timeout)
    sent = dict(headers or {})
    if key:
        sent["Authorization"] = "Bearer " + key
    if body is not None:
        sent.setdefault("Content-Type", "application/json")
        if isinstance(body, str):
            body = body.encode()
    try:
        conn.request(method, path, body=body, headers=sent)
        reply = conn.getresponse()
        return reply.status, reply.read()
    finally:
        if own:
            conn.close()


def zone_ids(server):
    status, body = call(server.api_port, "GET", "/api/admin/zones")
    assert status == 200, status
    return {zone["zone_id"] for zone in json.loads(body)}


class Writers:
    """Threads writing as fast as answers come, until stopped or the server goes: each creates
    zones, or with `renames` creates that many zones of its own, then renames them in turn."""

    def __init__(self, port, count, prefix, renames=0):
        self.answered, self.busy, self.other, self.errors = [], 0, 0, 0
        self.names = {}  # zone: the last name answered 2xx
        self.latencies = []
        self.stop = threading.Event()
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self.run, args=(port, f"{prefix}-w{n}", renames), daemon=True)
                        for n in range(count)]
        for thread in self.threads:
            thread.start()

    def run(self, port, prefix, renames):
        conn = http.client.HTTPConnection(HOST, port, timeout=30)
        i = 0
        while not self.stop.is_set():
            if renames and i >= renames:
                zone = f"zone-{prefix}-{i % renames}"
                name = f"{zone} v{i // renames}"
                method, path = "PUT", "/api/admin/zones/" + zone
                body = json.dumps({"name": name})
            else:
                zone = name = f"zone-{prefix}-{i}"
                method, path = "POST", "/api/admin/zones"
                body = json.dumps({"zone_id": zone, "name": name})
            i += 1
            started = time.monotonic()
            try:
                status, _ = call(port, method, path, body, conn=conn)
            except (OSError, http.client.HTTPException):
                with self.lock:
                    self.errors += 1
                return  # the server went away (or closed us): this writer is done
            with self.lock:
                self.latencies.append((time.monotonic() - started) * 1000)
                if 200 <= status < 300:
                    self.answered.append(zone)
                    self.names[zone] = name
                elif status == 503:
                    self.busy += 1
                    time.sleep(0.05)
                else:
                    self.other += 1

    def join(self):
        self.stop.set()
        for thread in self.threads:
            thread.join(timeout=60)


def kill_rounds(binary, work, rounds=20, writers=4):
    db = os.path.join(work, "kill.db")
    rng = random.Random(20240601)
    answered, lost, busy, other = [], set(), 0, 0
    server = Server(binary, db, ["--seed", "demo"])
    for n in range(rounds):
        crowd = Writers(server.api_port, writers, f"k{n}")
        time.sleep(rng.uniform(0.3, 1.5))
        server.kill()
        crowd.join()
        answered += crowd.answered
        busy += crowd.busy
        other += crowd.other
        server = Server(binary, db)
        stored = zone_ids(server)
        lost |= {zone for zone in answered if zone not in stored}
    server.kill()
    row("kill -9 under 4 writers", f"{rounds} rounds, 0.3-1.5 s of writes each",
        f"{len(answered)} writes answered 2xx, {len(lost)} lost after restart, {busy} answered 503, "
        f"{other} other statuses")


def mixed_clients(binary, work, clients=50, requests=200):
    server = Server(binary, os.path.join(work, "mixed.db"), ["--seed", "demo"])
    latencies, errors, statuses = [], [0], {}
    lock = threading.Lock()

    def client(n):
        rng = random.Random(n)
        conn = http.client.HTTPConnection(HOST, server.api_port, timeout=30)
        mine = []
        for i in range(requests):
            pick = rng.random()
            zone = f"zone-mix-{n}-{i}"
            if pick < 0.35:
                request = ("GET", rng.choice(["/api/admin/zones", "/api/admin/categories", "/api/admin/items",
                                              "/api/admin/operators", "/api/admin/machine-types"]), None, 200)
            elif pick < 0.45:
                request = ("GET", "/api/admin/clients", None, 200)
            elif pick < 0.65:
                request = ("POST", "/api/admin/zones", json.dumps({"zone_id": zone, "name": zone}), 201)
            elif pick < 0.75:
                request = ("PUT", "/api/admin/zones/zone-nord", json.dumps({"name": f"Nord {n}-{i}"}), 200)
            elif pick < 0.85:
                request = ("GET", f"/tiles/12/{rng.randrange(2200, 2230)}/{rng.randrange(2300, 2310)}.png", None,
                           200)
            elif pick < 0.95:
                request = ("POST", "/api/admin/zones", '{"zone_id":', 400)
            else:
                request = ("GET", "/api/admin/refills/daily-summary?year=2026&week=10", None, 200)
            method, path, body, expected = request
            started = time.monotonic()
            try:
                status, _ = call(server.api_port, method, path, body, conn=conn)
            except (OSError, http.client.HTTPException):
                conn.close()
                conn = http.client.HTTPConnection(HOST, server.api_port, timeout=30)
                with lock:
                    errors[0] += 1
                continue
            mine.append((time.monotonic() - started) * 1000)
            with lock:
                statuses[status] = statuses.get(status, 0) + 1
                if status != expected and not (status == 503 and method != "GET"):
                    errors[0] += 1
        with lock:
            latencies.extend(mine)

    started = time.monotonic()
    threads = [threading.Thread(target=client, args=(n,)) for n in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    elapsed = time.monotonic() - started
    rss = server.memory_kb("VmHWM") // 1024
    server.kill()
    shown = ", ".join(f"{count}x{status}" for status, count in sorted(statuses.items()))
    row(f"{clients} clients x {requests} mixed requests", "errors (failed or unexpected status)",
        f"{errors[0]} of {clients * requests} ({shown}); {clients * requests / elapsed:.0f} requests/s")
    row(f"{clients} clients x {requests} mixed requests", "latency p50 / p95 / p99",
        f"{percentile(latencies, 50):.1f} / {percentile(latencies, 95):.1f} / {percentile(latencies, 99):.1f} ms; "
        f"peak resident {rss} MB")


def sustained_writes(binary, work, seconds=60, writers=4, zones=250):
    # Renames of a fixed set of zones: the data keeps its size, so what the
    # memory does is the server's own.
    server = Server(binary, os.path.join(work, "sustained.db"), ["--seed", "demo"])
    start_rss = server.memory_kb("VmRSS") // 1024
    crowd = Writers(server.api_port, writers, "s", renames=zones)
    samples = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(1)
        samples.append(server.memory_kb("VmRSS") // 1024)
    crowd.join()
    peak = server.memory_kb("VmHWM") // 1024
    status, body = call(server.api_port, "GET", "/api/admin/zones")
    stored = {zone["zone_id"]: zone["name"] for zone in json.loads(body)}
    wrong = sum(1 for zone, name in crowd.names.items() if stored.get(zone) != name)
    server.kill()
    half = len(samples) // 2
    probe = f"{seconds} s of sustained writes, {writers} writers"
    row(probe, f"renames of {writers * zones} zones: answered, rate, 503s, not as last answered",
        f"{len(crowd.answered)} ({len(crowd.answered) / seconds:.0f}/s), {crowd.busy}, {wrong}")
    row(probe, "resident memory: start / peak / end",
        f"{start_rss} / {peak} / {samples[-1] if samples else 0} MB "
        f"(first half max {max(samples[:half], default=0)}, second half max {max(samples[half:], default=0)} MB)")
    row(probe, "write latency p50 / p99",
        f"{percentile(crowd.latencies, 50):.1f} / {percentile(crowd.latencies, 99):.1f} ms")


def sigterm_after_burst(binary, work, rounds=3, writers=8):
    db = os.path.join(work, "sigterm.db")
    stops, answered, lost = [], [], 0
    for n in range(rounds):
        server = Server(binary, db, ["--seed", "demo"] if n == 0 else [])
        crowd = Writers(server.api_port, writers, f"t{n}")
        time.sleep(3)
        stops.append(server.terminate())
        crowd.join()
        answered += crowd.answered
        restarted = Server(binary, db)
        stored = zone_ids(restarted)
        restarted.kill()
        lost = sum(1 for zone in answered if zone not in stored)
    row(f"SIGTERM after 3 s of {writers} writers", f"time to exit over {rounds} rounds",
        f"max {max(stops):.0f} ms (each: {', '.join(f'{s:.0f}' for s in stops)} ms); "
        f"{len(answered)} writes answered, {lost} lost")


def idle_connections(binary, work, count=250):
    server = Server(binary, os.path.join(work, "idle.db"))
    sockets = []
    for n in range(count):
        s = socket.create_connection((HOST, server.api_port))
        if n % 2:  # half-sent: a header that never ends, a byte now and then
            s.sendall(b"GET /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        s.setblocking(False)
        sockets.append(s)
    started = time.monotonic()
    open_ = set(range(count))
    closed_at = {}
    while open_ and time.monotonic() - started < 40:
        for n in list(open_):
            try:
                if n % 2 and int((time.monotonic() - started) * 4) % 4 == 0:
                    sockets[n].send(b"X")
                data = sockets[n].recv(4096)
                if not data:
                    open_.discard(n)
                    closed_at[n] = time.monotonic() - started
            except BlockingIOError:
                pass
            except OSError:
                open_.discard(n)
                closed_at[n] = time.monotonic() - started
        time.sleep(0.25)
    for s in sockets:
        s.close()
    server.kill()
    idle = [t for n, t in closed_at.items() if n % 2 == 0]
    half = [t for n, t in closed_at.items() if n % 2]
    row(f"{count} idle or half-sent connections (defaults)", "closed by the server",
        f"{len(idle)} of {count // 2} idle, last after {max(idle, default=0):.1f} s; "
        f"{len(half)} of {count - count // 2} trickling a header, last after {max(half, default=0):.1f} s; "
        f"{len(open_)} still open after 40 s")


def tile_flood(binary, work, flooders=4, samples=300):
    server = Server(binary, os.path.join(work, "tiles.db"), ["--seed", "demo"])

    def api_latencies():
        conn = http.client.HTTPConnection(HOST, server.api_port, timeout=30)
        out = []
        for _ in range(samples):
            started = time.monotonic()
            call(server.api_port, "GET", "/api/admin/zones", conn=conn)
            out.append((time.monotonic() - started) * 1000)
            time.sleep(0.01)
        return out

    quiet = api_latencies()
    stop = threading.Event()
    counts = {"200": 0, "503": 0, "other": 0}
    lock = threading.Lock()

    def flood(n):
        conn = http.client.HTTPConnection(HOST, server.api_port, timeout=30)
        i = 0
        while not stop.is_set():
            i += 1
            try:
                status, _ = call(server.api_port, "GET", f"/tiles/18/{(n * 60000 + i) % 262144}/{i % 262144}.png",
                                 key=None, conn=conn)
            except (OSError, http.client.HTTPException):
                conn = http.client.HTTPConnection(HOST, server.api_port, timeout=30)
                continue
            with lock:
                counts[str(status) if str(status) in counts else "other"] += 1

    threads = [threading.Thread(target=flood, args=(n,), daemon=True) for n in range(flooders)]
    for thread in threads:
        thread.start()
    flooded = api_latencies()
    stop.set()
    for thread in threads:
        thread.join(timeout=30)
    server.kill()
    row(f"tile flood, {flooders} clients without a key, distinct tiles",
        "API GET /admin/zones p50 / p95, alone then under the flood",
        f"{percentile(quiet, 50):.1f} / {percentile(quiet, 95):.1f} ms, then "
        f"{percentile(flooded, 50):.1f} / {percentile(flooded, 95):.1f} ms; "
        f"tiles {counts['200']} drawn, {counts['503']} answered 503, {counts['other']} other")


def pairing_flood(binary, work, starts=1500, peers=10):
    server = Server(binary, os.path.join(work, "pairing.db"))
    statuses = {}
    for n in range(starts):
        source = f"127.0.0.{2 + n % peers}"
        conn = http.client.HTTPConnection(HOST, server.pairing_port, timeout=30, source_address=(source, 0))
        try:
            status, _ = call(server.pairing_port, "POST", "/api/v1/pairing/sessions/start",
                             '{"app_slug":"tavo-plin"}', key=None, conn=conn)
        finally:
            conn.close()
        statuses[status] = statuses.get(status, 0) + 1
    started = time.monotonic()
    status, page = call(server.pairing_port, "GET", "/admin", key=None)
    page_ms = (time.monotonic() - started) * 1000
    server.kill()
    shown = ", ".join(f"{count}x{status}" for status, count in sorted(statuses.items()))
    row(f"{starts} pairing starts without a key from {peers} addresses", "answers; admin page after",
        f"{shown}; page {status}, {len(page) // 1024} KB in {page_ms:.0f} ms")


# ---- bad inputs ----

def raw_exchange(port, data, read_timeout=20):
    """Sends bytes whole, then reads; the status, or 'closed' / 'reset' / 'no answer'."""
    s = socket.create_connection((HOST, port), timeout=read_timeout)
    try:
        try:
            s.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass
        received = b""
        while b"\r\n\r\n" not in received:
            chunk = s.recv(65536)
            if not chunk:
                break
            received += chunk
    except ConnectionResetError:
        return "reset"
    except socket.timeout:
        return "no answer"
    finally:
        s.close()
    if not received.startswith(b"HTTP/1."):
        return "closed"
    return int(received[9:12])


def bad_inputs(binary, work):
    server = Server(binary, os.path.join(work, "bad.db"), ["--seed", "demo", "--auto-approve", "0"])
    api, pairing = server.api_port, server.pairing_port
    lists = ["zones", "categories", "items", "machine-types", "visits", "clients", "machines", "operators",
             "bin"]

    def digest():
        h = hashlib.sha256()
        for name in lists:
            status, body = call(api, "GET", "/api/admin/" + name)
            h.update(str(status).encode() + body)
        return h.hexdigest()

    # A device paired, then revoked from the admin page.
    start = json.loads(call(pairing, "POST", "/api/v1/pairing/sessions/start", '{"app_slug":"tavo-plin"}',
                            key=None)[1])
    claim = json.loads(call(pairing, "POST", f"/api/v1/pairing/sessions/{start['session_id']}/claim",
                            json.dumps({"claim_token": start["claim_token"]}), key=None)[1])
    page = call(pairing, "GET", "/admin", key=None)[1].decode()
    token = re.search(r'name=token value="([^"]+)"', page).group(1)
    actions = re.findall(r'action="(/admin/keys/[^"]+/revoke)"', page)
    call(pairing, "POST", actions[-1], "token=" + urllib.parse.quote(token), key=None,
         headers={"Content-Type": "application/x-www-form-urlencoded"})
    revoked = claim["api_key"]

    client = json.loads(call(api, "GET", "/api/admin/clients")[1])[0]["client_id"]
    baseline = digest()
    a1001 = "a" * 1001
    cases = []

    def case(name, method, path, body=None, key=KEY, headers=None, port=None):
        cases.append((name, lambda: call(port or api, method, path, body, key=key, headers=headers)[0]))

    def raw(name, data, port=None):
        cases.append((name, lambda: raw_exchange(port or api, data)))

    def zone(**members):
        return json.dumps(members, ensure_ascii=True)

    # keys
    case("no key", "GET", "/api/admin/zones", key=None)
    case("wrong key", "GET", "/api/admin/zones", key="nope")
    case("revoked key", "GET", "/api/admin/zones", key=revoked)
    case("revoked key writing", "POST", "/api/admin/zones", zone(zone_id="zone-bad", name="x"), key=revoked)
    case("Basic scheme", "GET", "/api/admin/zones", key=None, headers={"Authorization": "Basic eDp5"})
    case("Bearer without key", "GET", "/api/admin/zones", key=None, headers={"Authorization": "Bearer "})
    case("key of 10 KB", "GET", "/api/admin/zones", key="k" * 10240)
    case("key in the query only", "GET", "/api/admin/zones?api_key=" + KEY, key=None)
    # malformed JSON
    for label, body in [("empty body", ""), ("open brace", "{"), ("open bracket", "["), ("bare word", "nul"),
                        ("member without value", '{"zone_id":}'), ("trailing comma", '{"zone_id":"z",}'),
                        ("single quotes", "{'zone_id':'z'}"), ("NaN", '{"zone_id":NaN}'),
                        ("10,000 nested arrays", "[" * 10000 + "]" * 10000),
                        ("10,000 nested objects", '{"a":' * 10000 + "1" + "}" * 10000),
                        ("binary", "\x00\xff\xfe{"), ("null", "null"), ("number", "42"), ("string", '"zone"'),
                        ("array for an object", "[]"), ("two documents", '{"zone_id":"z"}{"name":"n"}')]:
        case("JSON: " + label, "POST", "/api/admin/zones", body)
    # wrong members
    for label, body in [("id a number", '{"zone_id":1,"name":"x"}'), ("name an array", '{"zone_id":"zone-bad","name":[]}'),
                        ("name an object", '{"zone_id":"zone-bad","name":{}}'),
                        ("name null", '{"zone_id":"zone-bad","name":null}'), ("name missing", '{"zone_id":"zone-bad"}'),
                        ("name empty", '{"zone_id":"zone-bad","name":""}'),
                        ("name blank", '{"zone_id":"zone-bad","name":"   "}'),
                        ("existing id", '{"zone_id":"zone-nord","name":"x"}')]:
        case("zone: " + label, "POST", "/api/admin/zones", body)
    for label, body in [("factor a string", '"2"'), ("factor negative", "-1"), ("factor zero", "0"),
                        ("factor 1e999", "1e999")]:
        case("item: " + label, "POST", "/api/admin/items",
             '{"item_id":"item-bad","name":"I","unit":"g","conversion_factor":%s}' % body)
    for label, members in [("8 times a week", '"type":"timesPerWeek","times_per_week":8'),
                           ("day 7", '"type":"timesPerWeek","selected_days":[7]'),
                           ("day -1", '"type":"timesPerWeek","selected_days":[-1]'),
                           ("day twice", '"type":"timesPerWeek","selected_days":[1,1]'),
                           ("unknown type", '"type":"hourly"')]:
        case("visit: " + label, "POST", "/api/admin/visits", '{"visit_id":"visit-bad",%s}' % members)
    case("machine: unknown client", "POST", "/api/admin/machines", '{"serial_number":"S-bad","client_id":"client-none"}')
    case("machine: unknown type", "POST", "/api/admin/machines", '{"serial_number":"S-bad","machine_type_id":"none"}')
    case("route: week 54", "POST", "/api/admin/routes", '{"route_id":"route-bad","employee_id":"x","year":2026,"week_number":54}')
    case("location: another client's id", "POST", f"/api/admin/clients/{client}/locations",
         '{"client_id":"client-other","description":"D"}')
    # lengths
    for label, body in [("name of 1,001 characters", zone(zone_id="zone-bad", name=a1001)),
                        ("name of 100,000 characters", zone(zone_id="zone-bad", name="a" * 100000)),
                        ("name of 7 MiB", zone(zone_id="zone-bad", name="a" * (7 * 1024 * 1024))),
                        ("id of 1,001 characters", zone(zone_id="zone-" + a1001, name="x")),
                        ("member name of 1,001 characters", '{"zone_id":"zone-bad","name":"x","%s":1}' % a1001),
                        ("ignored member of 1,001 characters",
                         zone(zone_id="zone-bad", name="x", note=a1001))]:
        case("length: " + label, "POST", "/api/admin/zones", body)
    case("length: category name of 1,001", "POST", "/api/admin/categories",
         json.dumps({"category_id": "cat-bad", "category_name": a1001, "category_icon": ""}))
    case("length: description of 1,001", "POST", f"/api/admin/clients/{client}/locations",
         json.dumps({"client_id": client, "description": a1001}))
    case("length: client address of 1,001", "POST", "/api/admin/clients",
         json.dumps({"client_id": "client-bad", "name": "C", "address": a1001}))
    case("length: rename to 1,001", "PUT", "/api/admin/zones/zone-nord", json.dumps({"name": a1001}))
    # not text
    for label, body in [("lone high surrogate in an id", '{"zone_id":"zone-\\ud800","name":"x"}'),
                        ("lone low surrogate in a name", '{"zone_id":"zone-bad","name":"\\udc00"}'),
                        ("reversed pair", '{"zone_id":"zone-bad","name":"\\ude00\\ud83d"}'),
                        ("surrogate in a member name", '{"zone_id":"zone-bad","name":"x","\\ud800":1}'),
                        ("surrogate at the end", '{"zone_id":"zone-bad","name":"abc\\ud83d"}')]:
        case("text: " + label, "POST", "/api/admin/zones", body)
    case("text: surrogate in a list", "POST", "/api/admin/machine-types",
         '{"machine_type_id":"type-bad","name":"T","item_ids":["\\udbff"]}')
    case("text: surrogate in a rename", "PUT", "/api/admin/zones/zone-nord", '{"name":"\\ud800"}')
    for label, data in [("encoded surrogate", b"\xed\xa0\x80"), ("stray byte", b"\xff"), ("overlong NUL", b"\xc0\x80"),
                        ("truncated sequence", b"\xe2\x82"), ("Latin-1 byte", b"\xe9")]:
        case("text: raw " + label + " in a body", "POST", "/api/admin/zones",
             b'{"zone_id":"zone-bad","name":"' + data + b'"}')
    for label, path in [("encoded surrogate in a path id", "/api/admin/zones/zone-%ED%A0%80"),
                        ("stray byte in a path id", "/api/admin/zones/zone-%FF"),
                        ("overlong slash in a path id", "/api/admin/zones/zone-%C0%AF")]:
        case("text: " + label, "DELETE", path)
    case("text: stray byte in a query value", "GET", "/api/admin/bin?type=%FF")
    case("text: stray byte in a query key", "GET", "/api/admin/bin?%FF=zones")
    case("text: NUL in a path id", "DELETE", "/api/admin/zones/zone-%00")
    # paths and methods
    for label, method, path in [("unknown endpoint", "GET", "/api/admin/unknown"), ("outside /api", "GET", "/admin/zones"),
                                ("PATCH", "PATCH", "/api/admin/zones"), ("DELETE a list", "DELETE", "/api/admin/zones"),
                                ("dot segments", "GET", "/api/../api/admin/zones/../../../etc/passwd"),
                                ("unknown id", "DELETE", "/api/admin/zones/zone-none"),
                                ("encoded slash id", "DELETE", "/api/admin/clients/client-x%2Fy"),
                                ("path of 10 KB", "GET", "/api/admin/zones/" + "z" * 10240),
                                ("week text", "GET", "/api/admin/routes/by-week/2026/x"),
                                ("week 53 of 2027", "GET", "/api/admin/routes/by-week/2027/53"),
                                ("week -1", "GET", "/api/admin/routes/by-week/2026/-1"),
                                ("year 0", "GET", "/api/admin/refills/daily-summary?year=0&week=1"),
                                ("summary without week", "GET", "/api/admin/refills/daily-summary?year=2026"),
                                ("bin of routes", "GET", "/api/admin/bin?type=routes"),
                                ("tile z 23", "GET", "/tiles/23/0/0.png"), ("tile out of range", "GET", "/tiles/2/9/9.png"),
                                ("tile text", "GET", "/tiles/a/b/c.png"), ("tile PUT", "PUT", "/tiles/1/0/0.png")]:
        case("path: " + label, method, path, "{}" if method in ("PUT", "PATCH") else None)
    for label, path, body in [("purge not binned", "/api/admin/bin/purge", '{"entityType":"zones","entityId":"zone-nord"}'),
                              ("restore not binned", "/api/admin/bin/restore", '{"entityType":"zones","entityId":"zone-nord"}'),
                              ("purge unknown type", "/api/admin/bin/purge", '{"entityType":"keys","entityId":"x"}'),
                              ("sync status without device", "/api/admin/sync-status", '{"employeeId":"x"}'),
                              ("van stock of an unknown route", "/api/admin/routes/route-none/van-stock", "{}")]:
        case("rule: " + label, "PUT" if "van-stock" in path else "POST", path, body)
    # framing
    auth = b"Authorization: Bearer " + KEY.encode() + b"\r\n"
    post = b"POST /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth
    raw("framing: 9 MiB body sent whole", post + b"Content-Length: %d\r\n\r\n" % (9 << 20) + b"{" + b" " * ((9 << 20) - 2) + b"}")
    raw("framing: 100 MB declared, header only", post + b"Content-Length: 104857600\r\n\r\n{")
    raw("framing: chunked body", post + b"Transfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n0\r\n\r\n")
    raw("framing: negative length", post + b"Content-Length: -5\r\n\r\n{}")
    raw("framing: length not a number", post + b"Content-Length: ten\r\n\r\n{}")
    raw("framing: header of 70 KB", b"GET /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + b"a" * 70000 + b"\r\n\r\n")
    raw("framing: 2,000 header lines", b"GET /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\n" + b"X-A: b\r\n" * 2000 + b"\r\n")
    raw("framing: request line garbage", b"\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03\r\n\r\n")
    raw("framing: no HTTP version", b"GET /api/admin/zones\r\n\r\n")
    raw("framing: HTTP/1.0 without key", b"GET /api/admin/zones HTTP/1.0\r\n\r\n")
    raw("framing: header without colon", b"GET /api/admin/zones HTTP/1.1\r\nHost 127.0.0.1\r\n" + auth + b"\r\n")
    raw("framing: body shorter than its length", post + b"Content-Length: 50\r\n\r\n{\"zone_id\":\"zone-bad\"")
    raw("framing: TLS hello to plain HTTP", bytes.fromhex("16030100a5010000a10303") + os.urandom(150))
    # pairing and admin
    for label, body in [("no slug", "{}"), ("slug upper case", '{"app_slug":"Tavo"}'),
                        ("slug of 100", json.dumps({"app_slug": "a" * 100})), ("slug a number", '{"app_slug":1}'),
                        ("slug with a surrogate", '{"app_slug":"a\\ud800"}')]:
        case("pairing: " + label, "POST", "/api/v1/pairing/sessions/start", body, key=None, port=pairing)
    case("pairing: claim with a wrong token", "POST", f"/api/v1/pairing/sessions/{start['session_id']}/claim",
         '{"claim_token":"nope"}', key=None, port=pairing)
    case("pairing: second claim", "POST", f"/api/v1/pairing/sessions/{start['session_id']}/claim",
         json.dumps({"claim_token": start["claim_token"]}), key=None, port=pairing)
    case("pairing: unknown session", "GET", "/api/v1/pairing/sessions/none/status", key=None, port=pairing)
    case("admin: approve without token", "POST", f"/admin/sessions/{start['session_id']}/approve", "",
         key=None, port=pairing, headers={"Content-Type": "application/x-www-form-urlencoded"})
    case("admin: revoke with a stale token", "POST", actions[0], "token=stale", key=None, port=pairing,
         headers={"Content-Type": "application/x-www-form-urlencoded"})
    case("admin: revoke an unknown key", "POST", "/admin/keys/0000000000000000/revoke",
         "token=" + urllib.parse.quote(token), key=None, port=pairing,
         headers={"Content-Type": "application/x-www-form-urlencoded"})
    case("admin: rebound host name", "GET", "/admin", key=None, port=pairing, headers={"Host": "evil.example"})

    problems = 0
    for name, send in cases:
        try:
            status = send()
        except (OSError, http.client.HTTPException) as error:
            status = type(error).__name__
        alive = server.proc.poll() is None
        after = digest() if alive else None
        intact = after == baseline
        baseline = after or baseline  # one case's change does not taint the next
        ok = alive and intact and (not isinstance(status, int) or status < 500 or status == 503)
        problems += not ok
        row("bad input", name, f"{status}, {'data intact' if intact else 'DATA CHANGED' if alive else 'SERVER DIED'}")
    still = call(api, "GET", "/api/admin/zones")[0] if server.proc.poll() is None else "dead"
    server.kill()
    row("bad input", f"{len(cases)} cases in all",
        f"{problems} with a 5xx, a changed data set or a dead server; the server then answers {still}")


def main():
    binary = sys.argv[1]
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tavo-stress-") as work:
        for probe in (kill_rounds, mixed_clients, sustained_writes, sigterm_after_burst, idle_connections,
                      tile_flood, pairing_flood, bad_inputs):
            print(f"== {probe.__name__}", file=sys.stderr, flush=True)
            probe(binary, work)
    width = max(len(p) for p, _, _ in rows), max(len(m) for _, m, _ in rows)
    print(f"\n| {'probe':<{width[0]}} | {'measure':<{width[1]}} | result |")
    print(f"|{'-' * (width[0] + 2)}|{'-' * (width[1] + 2)}|--------|")
    for probe, measure, result in rows:
        print(f"| {probe:<{width[0]}} | {measure:<{width[1]}} | {result} |")
    print(f"\n{len(rows)} rows in {time.monotonic() - started:.0f} s, loopback only")


if __name__ == "__main__":
    main()
