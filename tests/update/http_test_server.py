#!/usr/bin/env python3
"""HTTP(S) server for the downloader and update check tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once listening; stops when its standard input closes (so it never
outlives the test that started it)."""
import argparse
import base64
import http.server
import os
import sys
import threading
import time
import urllib.parse

LOCK = threading.Lock()
HITS = {}
REPORTS = []
LAST_QUERY = [""]
ANSWERS = {
    "ok": b"OK", "okcrlf": b"ok\r\n", "okay": b"OKAY", "Ok": b"Ok", "update": b"UPDATE",
    "update03": b"Update 0.3", "updat": b"UPDAT", "other": b"Hello", "empty": b"",
}
CRC_BODY = bytes((i * 7 + 3) % 256 for i in range(1000))


def body_crc(data):
    """CRC with polynomial 0x04C11DB7, most significant bit first, initial 0, no inversion."""
    v = 0
    for b in data:
        v ^= b << 24
        for _ in range(8):
            v = ((v << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if v & 0x80000000 else (v << 1) & 0xFFFFFFFF
    return v


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if not any(n.lower() == "content-length" for n, _ in headers):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def count(self, key):
        with LOCK:
            HITS[key] = HITS.get(key, 0) + 1
            return HITS[key]

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        n = self.count(url.path)
        route = parts[0]
        if route == "hello":
            self.send_body(200, b"hello world")
        elif route == "echo":
            self.send_body(200, (self.requestline + "\r\n" + str(self.headers)).encode("latin-1"))
        elif route == "short":
            self.send_body(200, b"0123456789", [("Content-Length", "100")])
        elif route == "xlength":
            self.send_body(200, b"abc", [("X-Length", "999")])
        elif route == "redirect":
            self.send_body(302, b"moved", [("Location", "/hello")])
        elif route == "notfound":
            self.send_body(404, b"missing")
        elif route == "hits":
            with LOCK:
                self.send_body(200, str(HITS.get(query["path"][0], 0)).encode())
        elif route == "flaky500":
            limit = int(query.get("n", ["1"])[0])
            if n <= limit:
                self.send_body(500, b"server error")
            else:
                self.send_body(200, b"recovered")
        elif route == "crc":
            announced = body_crc(CRC_BODY) ^ (1 if "wrong" in query else 0)
            self.send_body(200, CRC_BODY, [("X-Crc", "%08x" % announced)])
        elif route == "big":
            piece = b"x" * 16384
            self.send_response(200)
            self.send_header("Content-Length", str(len(piece) * 25))
            self.end_headers()
            for _ in range(25):
                try:
                    self.wfile.write(piece)
                    self.wfile.flush()
                except OSError:
                    return
                time.sleep(0.01)
        elif route == "auth":
            expected = "Basic " + base64.b64encode(b"user:pass").decode()
            if self.headers.get("Authorization") == expected:
                self.send_body(200, b"secret")
            else:
                self.send_body(401, b"login first", [("WWW-Authenticate", 'Basic realm="test"')])
        elif route == "reports":
            with LOCK:
                last = REPORTS[-1] if REPORTS else b""
                self.send_body(200, str(len(REPORTS)).encode() + b"\n" + last)
        elif route == "answer":
            with LOCK:
                LAST_QUERY[0] = url.query
            self.send_body(200, ANSWERS[parts[1]])
        elif route == "hang":
            # Reads the request and never answers (until the client goes or the test ends).
            time.sleep(120)
        elif route == "drip":
            # Headers, then one byte every half second for far longer than any deadline.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            for _ in range(1000):
                try:
                    self.wfile.write(b"O")
                    self.wfile.flush()
                except OSError:
                    return
                time.sleep(0.5)
        elif route == "huge":
            # 300 MB announced and sent as fast as the client takes it, starting with "OK".
            total = 300 * 1000 * 1000
            piece = b"OK" + b" " * 65534
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            sent = 0
            while sent < total:
                try:
                    self.wfile.write(piece)
                except OSError:
                    return
                sent += len(piece)
        elif route == "tohttp":
            # From the TLS server: a redirect to the plain server's "OK".
            self.send_body(302, b"moved", [("Location", query["to"][0])])
        elif route == "nolocation":
            # A redirect status without a Location, whose body reads as an answer.
            self.send_body(int(query.get("status", ["302"])[0]), b"OK")
        elif route == "lastquery":
            with LOCK:
                self.send_body(200, LAST_QUERY[0].encode())
        else:
            self.send_body(404, b"no such route")

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        self.count(url.path)
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if url.path == "/report":
            with LOCK:
                REPORTS.append(body)
            self.send_body(200, b"stored")
        else:
            self.send_body(200, self.requestline.encode() + b"\r\n" + body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are part of the tests


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert")
    p.add_argument("--key")
    args = p.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        import ssl  # only the HTTPS server pays for loading it
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
