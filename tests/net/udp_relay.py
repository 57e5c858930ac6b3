#!/usr/bin/env python3
"""A bad network between two players, on loopback: every datagram is held back 50 to
150 ms at random (so they also overtake each other) and one in ten is lost.

    udp_relay.py --to PORT [--min-ms 50] [--max-ms 150] [--loss 0.1] [--seed N]
                 [--blackout AT:SECONDS] [--burst COUNT:EVERY] [--max-seconds 120]

--blackout loses everything both ways for SECONDS from AT seconds after the first
datagram; --burst loses COUNT datagrams in a row each way every EVERY seconds.

The joiner connects to the relay's port, printed as the first line of standard output;
the relay forwards to 127.0.0.1:PORT and back. It serves the first address that sends
to it and no other. It ends after --max-seconds, or as soon as its standard input
closes (its parent says so, or is gone), and prints what it did to standard error.
"""

import argparse
import heapq
import random
import select
import socket
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--to", type=int, required=True)
    parser.add_argument("--min-ms", type=float, default=50)
    parser.add_argument("--max-ms", type=float, default=150)
    parser.add_argument("--loss", type=float, default=0.1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-seconds", type=float, default=120)
    parser.add_argument("--blackout", default=None)
    parser.add_argument("--burst", default=None)
    args = parser.parse_args()
    blackout = tuple(map(float, args.blackout.split(":"))) if args.blackout else None
    burst = tuple(map(float, args.burst.split(":"))) if args.burst else None
    first_at = None
    burst_left = {}  # per direction: datagrams still to lose in the burst going on
    next_burst = {}
    rng = random.Random(args.seed)

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)  # the joiner's side
    front.bind(("127.0.0.1", 0))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)  # the host's side
    back.bind(("127.0.0.1", 0))
    host = ("127.0.0.1", args.to)
    print(front.getsockname()[1], flush=True)

    client = None
    pending = []  # (due, order, socket, bytes, address)
    order = 0
    counts = {"forwarded": 0, "dropped": 0, "refused": 0}
    stop_at = time.monotonic() + args.max_seconds
    watched = [front, back, sys.stdin]

    while True:
        now = time.monotonic()
        if now >= stop_at:
            break
        while pending and pending[0][0] <= now:
            _, _, sock, data, address = heapq.heappop(pending)
            try:
                sock.sendto(data, address)
            except OSError:
                pass
        timeout = min(stop_at, pending[0][0] if pending else stop_at) - now
        readable, _, _ = select.select(watched, [], [], max(0.0, min(timeout, 0.05)))
        if sys.stdin in readable and not sys.stdin.buffer.read1(4096):
            break
        for sock in readable:
            if sock is sys.stdin:
                continue
            try:
                data, source = sock.recvfrom(65536)
            except OSError:
                continue
            if sock is front:
                if client is None:
                    client = source
                if source != client:
                    counts["refused"] += 1
                    continue
                out, to = back, host
            else:
                if source != host or client is None:
                    counts["refused"] += 1
                    continue
                out, to = front, client
            now = time.monotonic()
            if first_at is None:
                first_at = now
            since = now - first_at
            lose = rng.random() < args.loss
            if blackout and blackout[0] <= since < blackout[0] + blackout[1]:
                lose = True
            if burst:
                way = sock is front
                if since >= next_burst.get(way, burst[1]):
                    burst_left[way] = int(burst[0])
                    next_burst[way] = since + burst[1]
                if burst_left.get(way, 0) > 0:
                    burst_left[way] -= 1
                    lose = True
            if lose:
                counts["dropped"] += 1
                continue
            counts["forwarded"] += 1
            due = time.monotonic() + rng.uniform(args.min_ms, args.max_ms) / 1000.0
            order += 1
            heapq.heappush(pending, (due, order, out, data, to))

    print("relay: forwarded %(forwarded)d, dropped %(dropped)d, refused %(refused)d" % counts, file=sys.stderr)


if __name__ == "__main__":
    main()
