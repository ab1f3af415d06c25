#!/usr/bin/env python3
"""Lists the file-local names (anonymous namespaces, static functions and
variables) that two units of one library or test program define: a unity
build (PELMAR_UNITY) may put the two units into one and fail to compile.
Usage: scripts/unity-clashes.py [tree]; exits 1 when it finds any."""
import os, re, sys, collections

root = sys.argv[1] if len(sys.argv) > 1 else '.'

def group_of(d):
    d = d.replace(os.sep, '/')
    m = re.match(r'(tests/)?Src/Operations/[^/]+/Commands$', d) or re.match(r'tests/Operations/[^/]+/Commands$', d)
    if m:
        return ('tests:' if d.startswith('tests') else '') + 'Commands'
    if d in ('Src/Framework', 'Src/Framework/Generic'):
        return 'Framework'
    if d in ('tests/Framework', 'tests/Framework/Generic'):
        return 'tests:Framework'
    return d

def strip(src):
    # drop comments, strings and char literals, keep newlines
    out = []
    i = 0; n = len(src)
    while i < n:
        c = src[i]
        if src.startswith('//', i):
            j = src.find('\n', i); j = n if j < 0 else j; i = j; continue
        if src.startswith('/*', i):
            j = src.find('*/', i + 2); j = n if j < 0 else j + 2
            out.append('\n' * src.count('\n', i, j)); i = j; continue
        m = re.match(r'R"([^(]*)\(', src[i:i+20])
        if m:
            end = ')' + m.group(1) + '"'
            j = src.find(end, i); j = n if j < 0 else j + len(end)
            out.append('""'); i = j; continue
        if c == '"' or (c == "'" and not (i > 0 and src[i-1].isalnum())):
            j = i + 1
            while j < n and src[j] != c:
                if src[j] == '\\': j += 1
                j += 1
            out.append('""'); i = j + 1; continue
        if c == '#' and (i == 0 or src[i-1] == '\n'):
            j = i
            while True:
                k = src.find('\n', j)
                if k < 0: k = n; break
                if src[k-1] == '\\': j = k + 1; continue
                break
            i = k; continue
        out.append(c); i += 1
    return ''.join(out)

def local_names(path):
    s = strip(open(path, encoding='utf-8', errors='replace').read())
    found = set()
    stack = []  # 'anon', 'ns', 'other'
    nsnames = []  # the named namespaces around, innermost last
    stmt = ''
    for tok in re.finditer(r'[{};]|[^{};]+', s):
        t = tok.group(0)
        if t == '{':
            head = stmt.strip()
            if re.fullmatch(r'(inline\s+)?namespace', head):
                stack.append('anon')
            elif re.match(r'(inline\s+)?namespace\b', head):
                stack.append('ns')
                nsnames.append(head.split()[-1])
            elif re.match(r'extern\s+""', head):
                stack.append('ns')
                nsnames.append('')
            else:
                if head and is_file_local(stack, head):
                    add_name(head, found, nsnames)
                stack.append('other')
            stmt = ''
        elif t == '}':
            if stack and stack.pop() == 'ns':
                nsnames.pop()
            stmt = ''
        elif t == ';':
            head = stmt.strip()
            if head and is_file_local(stack, head):
                add_name(head, found, nsnames)
            stmt = ''
        else:
            stmt += t
    return found

def is_file_local(stack, head):
    # directly in an anonymous namespace, or static at namespace scope
    if stack and stack[-1] == 'anon':
        return True
    return all(x == 'ns' for x in stack) and re.match(r'static\b', head) is not None

def add_name(head, found, nsnames):
    # names in different named namespaces do not meet
    names = set()
    add_plain(head, names)
    for n in names:
        found.add('::'.join([x for x in nsnames if x] + [n]))

def add_plain(head, names):
    head = re.sub(r'\s+', ' ', head)
    if head.startswith('using namespace'):
        return
    # an alias may be declared again when it names the same thing
    m = re.match(r'(?:using (\w+) =|namespace (\w+) =)(.*)', head)
    if m:
        names.add((m.group(1) or m.group(2)) + ' = ' + m.group(3).strip()); return
    m = re.match(r'using ((?:\w+::)+(\w+))$', head)
    if m:
        names.add(m.group(2) + ' = ' + m.group(1)); return
    if head.startswith('using '):
        return
    m = re.match(r'(?:template ?<.*?> )?(?:struct|class|enum(?: class)?|union) (\w+)', head)
    if m:
        names.add(m.group(1)); return
    # function: name before the first top-level '('
    h = re.sub(r'<[^<>]*>', '', re.sub(r'<[^<>]*>', '', head))
    m = re.match(r'(?:[\w:&*\s,]+?)\b(operator\S+|~?\w+)\s*\(', h)
    mv = re.match(r'(?:[\w:&*\s,]+?)\b(\w+)\s*(?:\[[^\]]*\])*\s*(?:=|\{|$)', h)
    if mv and (not m or mv.start(1) < m.start(1) and '=' in h[:m.start(1)]):
        names.add(mv.group(1)); return
    if m:
        names.add(m.group(1)); return
    if mv:
        names.add(mv.group(1))

groups = collections.defaultdict(lambda: collections.defaultdict(list))
for top in ('Src', 'tests', 'renderer', 'demo'):
    for dp, dn, fn in os.walk(os.path.join(root, top)):
        rel = os.path.relpath(dp, root)
        if '/fuzz' in rel or rel.startswith('tests/fuzz'):
            continue
        for f in fn:
            if f.endswith('.cpp'):
                p = os.path.join(dp, f)
                for name in local_names(p):
                    groups[group_of(rel)][name].append(os.path.relpath(p, root))
count = 0
for g in sorted(groups):
    # name -> the files defining it, where the aliases of one name to the
    # same thing count once
    merged = collections.defaultdict(set)
    for key, files in groups[g].items():
        name = key.split(' = ')[0]
        merged[name].add(key if ' = ' in key else None)
    for name in sorted(merged):
        plain = groups[g].get(name, [])
        aliases = [k for k in merged[name] if k]
        files = list(plain) + [f for k in aliases for f in groups[g][k][:1]]
        if len(plain) + len(aliases) > 1:
            count += 1
            print(f'{g}: {name}: {" ".join(os.path.basename(f) for f in files)}')
print(f'{count} clashing names', file=sys.stderr)
sys.exit(1 if count else 0)
