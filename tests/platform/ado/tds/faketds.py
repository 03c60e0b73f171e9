#!/usr/bin/env python3
"""`faketds.py PORT LOG.jsonl` (PORT 0: any free port, printed when listening).
A minimal stand-in for a SQL Server listener, enough for FreeTDS to log in and send
its statements: it answers every request with an empty success and records what the
client sent (batches' text, RPC calls with each parameter's declared TDS type and value)
as JSON lines. Only for looking at what reaches the wire; it runs nothing."""
import json, socket, struct, sys, threading, datetime, decimal

PORT = int(sys.argv[1])
LOG = sys.argv[2]
lock = threading.Lock()


def log(rec):
    with lock, open(LOG, 'a') as f:
        f.write(json.dumps(rec, ensure_ascii=False) + '\n')


def read_exact(s, n):
    b = b''
    while len(b) < n:
        c = s.recv(n - len(b))
        if not c:
            raise EOFError
        b += c
    return b


def read_message(s):
    """One TDS message (packets joined until EOM); returns (type, payload)."""
    data = b''
    while True:
        h = read_exact(s, 8)
        typ, status, length = h[0], h[1], struct.unpack('>H', h[2:4])[0]
        data += read_exact(s, length - 8)
        if status & 1:
            return typ, data


def send(s, typ, payload):
    size = 4096 - 8
    chunks = [payload[i:i + size] for i in range(0, len(payload), size)] or [b'']
    for i, c in enumerate(chunks):
        status = 1 if i == len(chunks) - 1 else 0
        s.sendall(struct.pack('>BBHHBB', typ, status, len(c) + 8, 0, i + 1, 0) + c)


def ucs2(t):
    return t.encode('utf-16-le')


def done(status=0, rows=0, token=0xFD):
    return struct.pack('<BHHQ', token, status, 0, rows)


def prelogin_response():
    opts = [(0x00, struct.pack('>BBHH', 15, 0, 2000, 0)), (0x01, b'\x02'), (0x02, b'\x00'), (0x04, b'\x00')]
    head_len = 5 * len(opts) + 1
    head, body = b'', b''
    for tok, val in opts:
        head += struct.pack('>BHH', tok, head_len + len(body), len(val))
        body += val
    return head + b'\xff' + body


def login_response():
    prog = ucs2('fake')
    ack = struct.pack('<B', 1) + bytes([0x74, 0x00, 0x00, 0x04]) + bytes([len('fake')]) + prog + bytes([15, 0, 0x07, 0xd0])
    tok = bytes([0xAD]) + struct.pack('<H', len(ack)) + ack
    # ENVCHANGE packet size 4096
    new, old = ucs2('4096'), ucs2('4096')
    env = bytes([4, len('4096')]) + new + bytes([len('4096')]) + old
    envtok = bytes([0xE3]) + struct.pack('<H', len(env)) + env
    # ENVCHANGE database
    db = ucs2('master')
    env2 = bytes([1, 6]) + db + bytes([6]) + db
    envtok2 = bytes([0xE3]) + struct.pack('<H', len(env2)) + env2
    return envtok2 + tok + envtok + done()


class Reader:
    def __init__(self, b):
        self.b, self.p = b, 0

    def take(self, n):
        r = self.b[self.p:self.p + n]
        self.p += n
        return r

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack('<H', self.take(2))[0]

    def u32(self):
        return struct.unpack('<I', self.take(4))[0]

    def u64(self):
        return struct.unpack('<Q', self.take(8))[0]


def skip_all_headers(r):
    total = struct.unpack('<I', r.b[r.p:r.p + 4])[0]
    if 4 <= total <= len(r.b) - r.p:
        r.p += total


TYPES = {0x26: 'intn', 0x68: 'bitn', 0x6D: 'floatn', 0x6A: 'decimaln', 0x6C: 'numericn', 0x6F: 'datetimen',
         0x28: 'date', 0x29: 'time', 0x2A: 'datetime2', 0x2B: 'datetimeoffset', 0xA7: 'varchar', 0xAF: 'char',
         0xE7: 'nvarchar', 0xEF: 'nchar', 0xA5: 'varbinary', 0xAD: 'binary', 0x23: 'text', 0x63: 'ntext',
         0x22: 'image', 0x38: 'int', 0x7F: 'bigint', 0x3E: 'float', 0x32: 'bit', 0x3D: 'datetime', 0x34: 'smallint',
         0x30: 'tinyint', 0x3B: 'real', 0x3C: 'money', 0x7A: 'smallmoney', 0x6E: 'moneyn', 0x24: 'guid'}
FIXED = {0x38: 4, 0x7F: 8, 0x3E: 8, 0x32: 1, 0x3D: 8, 0x34: 2, 0x30: 1, 0x3B: 4, 0x3C: 8, 0x7A: 4}


def plp(r):
    total = r.u64()
    if total == 0xFFFFFFFFFFFFFFFF:
        return None
    data = b''
    while True:
        n = r.u32()
        if n == 0:
            break
        data += r.take(n)
    return data


def param(r):
    n = r.u8()
    name = r.take(2 * n).decode('utf-16-le')
    status = r.u8()
    t = r.u8()
    info = {'name': name, 'status': status, 'type': TYPES.get(t, hex(t))}
    if t in FIXED:
        raw = r.take(FIXED[t])
        info['raw'] = raw.hex()
        return info
    if t in (0x26, 0x68, 0x6D, 0x6F, 0x6E, 0x24):
        info['len'] = r.u8()
        n = r.u8()
        raw = r.take(n)
        if n == 0:
            info['value'] = None
        elif t == 0x26:
            info['value'] = int.from_bytes(raw, 'little', signed=True)
        elif t == 0x68:
            info['value'] = raw[0]
        elif t == 0x6D:
            info['value'] = struct.unpack('<d' if n == 8 else '<f', raw)[0]
        else:
            info['raw'] = raw.hex()
        return info
    if t in (0x6A, 0x6C):
        info['len'], info['precision'], info['scale'] = r.u8(), r.u8(), r.u8()
        n = r.u8()
        if n == 0:
            info['value'] = None
        else:
            sign = r.u8()
            mag = int.from_bytes(r.take(n - 1), 'little')
            v = decimal.Decimal(mag).scaleb(-info['scale'])
            info['value'] = str(v if sign == 1 else -v)
        return info
    if t == 0x28:
        n = r.u8()
        raw = r.take(n)
        if n == 0:
            info['value'] = None
        else:
            days = int.from_bytes(raw, 'little')
            info['value'] = str(datetime.date(1, 1, 1) + datetime.timedelta(days=days))
        return info
    if t in (0x29, 0x2A, 0x2B):
        info['scale'] = r.u8()
        n = r.u8()
        raw = r.take(n)
        if n == 0:
            info['value'] = None
        elif t == 0x2A:
            tl = n - 3
            ticks = int.from_bytes(raw[:tl], 'little')
            days = int.from_bytes(raw[tl:], 'little')
            secs = ticks / (10 ** info['scale'])
            info['value'] = str(datetime.datetime(1, 1, 1) + datetime.timedelta(days=days, seconds=secs))
        else:
            info['raw'] = raw.hex()
        return info
    if t in (0xA7, 0xAF, 0xE7, 0xEF):
        maxlen = r.u16()
        info['maxlen'] = maxlen
        info['collation'] = r.take(5).hex()
        if maxlen == 0xFFFF:
            raw = plp(r)
        else:
            n = r.u16()
            raw = None if n == 0xFFFF else r.take(n)
        if raw is None:
            info['value'] = None
        else:
            info['value'] = raw.decode('utf-16-le' if t in (0xE7, 0xEF) else 'latin-1')
            info['bytes'] = raw.hex() if len(raw) < 80 else raw[:80].hex() + '...'
        return info
    if t in (0xA5, 0xAD):
        maxlen = r.u16()
        info['maxlen'] = maxlen
        if maxlen == 0xFFFF:
            raw = plp(r)
        else:
            n = r.u16()
            raw = None if n == 0xFFFF else r.take(n)
        info['value'] = None if raw is None else raw.hex()
        return info
    if t in (0x23, 0x63, 0x22):
        info['len'] = r.u32()
        if t != 0x22:
            info['collation'] = r.take(5).hex()
        n = r.u32()
        raw = None if n == 0xFFFFFFFF else r.take(n)
        if raw is None:
            info['value'] = None
        else:
            info['value'] = raw.decode('utf-16-le' if t == 0x63 else 'latin-1') if t != 0x22 else raw.hex()
        return info
    info['rest'] = r.b[r.p:r.p + 40].hex()
    r.p = len(r.b)
    return info


PROCS = {1: 'sp_cursor', 2: 'sp_cursoropen', 3: 'sp_cursorprepare', 4: 'sp_cursorexecute', 10: 'sp_executesql',
         11: 'sp_prepare', 12: 'sp_execute', 13: 'sp_prepexec', 14: 'sp_prepexecrpc', 15: 'sp_unprepare'}


def rpc(payload):
    r = Reader(payload)
    skip_all_headers(r)
    calls = []
    while r.p < len(r.b):
        n = r.u16()
        if n == 0xFFFF:
            proc = PROCS.get(r.u16(), '?')
        else:
            proc = r.take(2 * n).decode('utf-16-le')
        flags = r.u16()
        params = []
        while r.p < len(r.b) and r.b[r.p] not in (0x80, 0xFF, 0xFE):
            params.append(param(r))
        calls.append({'proc': proc, 'flags': flags, 'params': params})
        if r.p < len(r.b) and r.b[r.p] in (0x80, 0xFF, 0xFE):
            r.p += 1
    return calls


def returnvalue(ordinal, name, value):
    nm = ucs2(name)
    body = struct.pack('<H', ordinal) + bytes([len(name)]) + nm + bytes([1]) + struct.pack('<IH', 0, 0)
    body += bytes([0x26, 4, 4]) + struct.pack('<i', value)
    return bytes([0xAC]) + body


def serve(conn, n):
    handle = 0
    try:
        while True:
            typ, payload = read_message(conn)
            if typ == 0x12:
                send(conn, 4, prelogin_response())
            elif typ == 0x10:
                log({'conn': n, 'kind': 'login'})
                send(conn, 4, login_response())
            elif typ == 0x01:
                r = Reader(payload)
                skip_all_headers(r)
                text = r.b[r.p:].decode('utf-16-le', 'replace')
                log({'conn': n, 'kind': 'batch', 'text': text})
                send(conn, 4, done(0, 0))
            elif typ == 0x03:
                try:
                    calls = rpc(payload)
                except Exception as e:  # record what could not be read
                    calls = [{'error': repr(e), 'hex': payload[:400].hex()}]
                log({'conn': n, 'kind': 'rpc', 'calls': calls})
                out = b''
                for c in calls:
                    for i, p in enumerate(c.get('params', [])):
                        if p.get('status', 0) & 1:
                            handle += 1
                            out += returnvalue(i, p['name'], handle)
                    out += bytes([0x79]) + struct.pack('<i', 0)
                    out += done(0, 0, 0xFE)
                send(conn, 4, out)
            elif typ == 0x0E:  # transaction manager request
                log({'conn': n, 'kind': 'tm', 'hex': payload.hex()})
                send(conn, 4, done(0, 0))
            elif typ == 0x06:  # attention
                send(conn, 4, done(0x20, 0))
            else:
                log({'conn': n, 'kind': 'other', 'type': typ, 'hex': payload[:200].hex()})
                send(conn, 4, done(0, 0))
    except EOFError:
        pass
    finally:
        conn.close()


def main():
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('127.0.0.1', PORT))
    s.listen(8)
    # Port 0 takes a free one: the caller reads which from the first line.
    print(s.getsockname()[1], flush=True)
    n = 0
    while True:
        c, _ = s.accept()
        n += 1
        threading.Thread(target=serve, args=(c, n), daemon=True).start()


main()
