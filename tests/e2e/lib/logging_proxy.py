#!/usr/bin/env python3
"""A plain HTTP proxy on loopback for the end-to-end tests: it logs the request line of every
request it is asked to forward ("GET http://localhost:4321/path?query", one a line, flushed at
once) and forwards it to the same port on this machine only, whatever host the request names,
so it never reaches beyond loopback.

    logging_proxy.py --log FILE --ready-file FILE   (writes "port=N" once it listens)
"""
import argparse
import http.client
import http.server
import threading
import urllib.parse

HOP_BY_HOP = {"connection", "keep-alive", "proxy-connection", "proxy-authorization",
              "te", "trailer", "transfer-encoding", "upgrade"}


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def forward(self):
        with self.log_lock, open(self.server.log_path, "a") as log:
            log.write(f"{self.command} {self.path}\n")
        url = urllib.parse.urlsplit(self.path)
        if url.scheme != "http" or url.port is None:
            self.send_error(502, "only http://host:port is forwarded")
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP_BY_HOP}
        target = urllib.parse.urlunsplit(("", "", url.path or "/", url.query, ""))
        try:
            upstream = http.client.HTTPConnection("127.0.0.1", url.port, timeout=30)
            upstream.request(self.command, target, body=body, headers=headers)
            answer = upstream.getresponse()
            data = answer.read()
        except OSError as error:
            self.send_error(502, str(error))
            return
        self.send_response(answer.status, answer.reason)
        for key, value in answer.getheaders():
            if key.lower() not in HOP_BY_HOP and key.lower() != "content-length":
                self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    do_GET = do_POST = do_HEAD = forward


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready-file", required=True)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
    server.daemon_threads = True
    server.log_path = args.log
    open(args.log, "a").close()
    with open(args.ready_file + ".tmp", "w") as ready:
        ready.write(f"port={server.server_address[1]}\n")
    import os
    os.replace(args.ready_file + ".tmp", args.ready_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
