#!/usr/bin/env python3
"""Clients of the metrics endpoint for the end-to-end test.

  metrics_clients.py freeport            a free TCP port on 127.0.0.1
  metrics_clients.py listening PORT      addresses listening on PORT ("127.0.0.1", "0.0.0.0"), one a line
  metrics_clients.py get PORT [PATH]     the answer's status line and body
  metrics_clients.py hostile PORT        the hostile clients, one line per result
  metrics_clients.py query PORT EXPR     the value Prometheus's query API gives for EXPR (or "none")
  metrics_clients.py ready PORT SEC      waits until Prometheus on PORT is ready
  metrics_clients.py prometheus DIR TARGET PORT
                                         starts Prometheus on 127.0.0.1:PORT scraping
                                         127.0.0.1:TARGET every second, its data and
                                         log in DIR; prints its process id
"""
import json
import os
import socket
import subprocess
import sys
import threading
import time
import urllib.parse
import urllib.request


def freeport():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def listening(port):
    found = []
    for name in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            lines = open(name).read().splitlines()[1:]
        except OSError:
            continue
        for line in lines:
            f = line.split()
            local, state = f[1], f[3]
            addr, p = local.split(":")
            if state != "0A" or int(p, 16) != port:
                continue
            if len(addr) == 8:
                found.append(socket.inet_ntoa(bytes.fromhex(addr)[::-1]))
            else:
                found.append("::" if int(addr, 16) == 0 else addr)
    return sorted(set(found))


def exchange(port, data, timeout=10):
    """Sends data, returns everything until the server closes ('' when cut off)."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        if data:
            s.sendall(data)
        out = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            out += chunk
        return out
    except (ConnectionResetError, socket.timeout):
        return b""
    finally:
        s.close()


def get(port, path="/metrics"):
    answer = exchange(port, f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
    head, _, body = answer.partition(b"\r\n\r\n")
    return head.split(b"\r\n")[0].decode(errors="replace"), body.decode(errors="replace")


def status(answer):
    return answer.split(b"\r\n")[0].decode(errors="replace") or "(closed without an answer)"


def slow_client(port, result):
    """One byte a second: the server must cut it off within a few seconds."""
    start = time.time()
    s = socket.create_connection(("127.0.0.1", port), timeout=20)
    request = b"GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
    cut = False
    try:
        for b in request:
            s.send(bytes([b]))
            time.sleep(1)
            s.setblocking(False)
            try:
                if s.recv(1) == b"":
                    cut = True
                    break
            except BlockingIOError:
                pass
            finally:
                s.setblocking(True)
    except (ConnectionResetError, BrokenPipeError, ConnectionAbortedError):
        cut = True
    s.close()
    result.append("slow client: %s after %ds" % ("cut off" if cut else "NOT cut off", round(time.time() - start)))


def hostile(port):
    results = []
    slow = threading.Thread(target=slow_client, args=(port, results))
    slow.start()
    results.append("oversized: " + status(exchange(port, b"GET /metrics HTTP/1.1\r\nX: " + b"a" * 20000 + b"\r\n\r\n")))
    results.append("junk: " + status(exchange(port, bytes(range(256)) * 8)))
    results.append("other path: " + status(exchange(port, b"GET /secret HTTP/1.1\r\n\r\n")))
    results.append("other method: " + status(exchange(port, b"DELETE /metrics HTTP/1.1\r\n\r\n")))

    answers = []
    def one():
        try:
            answers.append(status(exchange(port, b"GET /metrics HTTP/1.1\r\n\r\n", timeout=20)))
        except OSError:
            answers.append("(refused)")
    crowd = [threading.Thread(target=one) for _ in range(100)]
    for t in crowd:
        t.start()
    for t in crowd:
        t.join()
    served = sum(1 for a in answers if a.startswith("HTTP/1.1 200"))
    results.append("parallel: %d of 100 answered" % served)
    slow.join()
    return results


def query(port, expr):
    url = "http://127.0.0.1:%d/api/v1/query?%s" % (port, urllib.parse.urlencode({"query": expr}))
    with urllib.request.urlopen(url, timeout=10) as r:
        data = json.load(r)
    result = data.get("data", {}).get("result", [])
    return result[0]["value"][1] if result else "none"


def ready(port, seconds):
    end = time.time() + seconds
    while time.time() < end:
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/-/ready" % port, timeout=2) as r:
                if r.status == 200:
                    return True
        except OSError:
            pass
        time.sleep(0.5)
    return False


def prometheus(folder, target, port):
    config = os.path.join(folder, "prometheus.yml")
    with open(config, "w") as f:
        f.write("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                "scrape_configs:\n  - job_name: tacmon\n    static_configs:\n"
                "      - targets: ['127.0.0.1:%d']\n" % target)
    log = open(os.path.join(folder, "prometheus.log"), "w")
    process = subprocess.Popen(["prometheus", "--config.file=" + config,
                                "--storage.tsdb.path=" + os.path.join(folder, "data"),
                                "--web.listen-address=127.0.0.1:%d" % port],
                               stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    return process.pid


def main(argv):
    cmd = argv[1]
    if cmd == "freeport":
        print(freeport())
    elif cmd == "listening":
        print("\n".join(listening(int(argv[2]))))
    elif cmd == "get":
        line, body = get(int(argv[2]), argv[3] if len(argv) > 3 else "/metrics")
        print(line)
        sys.stdout.write(body)
    elif cmd == "hostile":
        print("\n".join(hostile(int(argv[2]))))
    elif cmd == "query":
        print(query(int(argv[2]), argv[3]))
    elif cmd == "prometheus":
        print(prometheus(argv[2], int(argv[3]), int(argv[4])))
    elif cmd == "ready":
        return 0 if ready(int(argv[2]), float(argv[3])) else 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
