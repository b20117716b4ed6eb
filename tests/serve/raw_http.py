#!/usr/bin/env python3
"""Raw-socket clients for what curl cannot send: malformed and oversized
requests, a client that sends a byte a second, idle and capped connections.

  raw_http.py PORT send BYTES_HEX        prints the status line of the answer
  raw_http.py PORT slow SECONDS          a byte a second; prints when cut off
  raw_http.py PORT idle                  connects, sends nothing; prints when closed
  raw_http.py PORT cap N                 opens N connections; prints how many the server kept
"""
import socket
import sys
import time

port = int(sys.argv[1])
mode = sys.argv[2]


def connect():
    s = socket.create_connection(("127.0.0.1", port), timeout=15)
    return s


def closed_within(s, limit):
    """Seconds until the server closes `s` (reads return nothing), or None."""
    start = time.monotonic()
    s.settimeout(0.2)
    while time.monotonic() - start < limit:
        try:
            if s.recv(65536) == b"":
                return time.monotonic() - start
        except socket.timeout:
            continue
        except ConnectionResetError:
            return time.monotonic() - start
    return None


if mode == "send":
    s = connect()
    s.sendall(bytes.fromhex(sys.argv[3]))
    data = b""
    while b"\r\n" not in data:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    print(data.split(b"\r\n", 1)[0].decode("latin-1") or "(closed)")
elif mode == "slow":
    limit = float(sys.argv[3])
    s = connect()
    start = time.monotonic()
    request = b"GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 100 + b"\r\n\r\n"
    s.settimeout(0.05)
    for byte in request:
        try:
            s.sendall(bytes([byte]))
        except (BrokenPipeError, ConnectionResetError):
            break
        t = time.monotonic()
        gone = False
        while time.monotonic() - t < 1:
            try:
                if s.recv(4096) == b"":
                    gone = True
                    break
            except socket.timeout:
                pass
            except ConnectionResetError:
                gone = True
                break
        if gone or time.monotonic() - start > limit + 5:
            break
    print(f"cut off after {time.monotonic() - start:.1f} s")
elif mode == "idle":
    s = connect()
    took = closed_within(s, 20)
    print("still open" if took is None else f"closed after {took:.1f} s")
elif mode == "cap":
    n = int(sys.argv[3])
    conns = [connect() for _ in range(n)]
    time.sleep(0.5)
    kept = 0
    for c in conns:
        c.setblocking(False)
        try:
            kept += c.recv(1) != b""
        except BlockingIOError:
            kept += 1  # nothing to read and not closed
        except ConnectionResetError:
            pass
    print(f"kept {kept} of {n}")
