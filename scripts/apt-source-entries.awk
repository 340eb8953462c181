#!/usr/bin/awk -f
# Reads apt source files, one-line (sources.list, *.list) and deb822
# (*.sources) alike, told apart by their content.
#
#   apt-source-entries.awk FILE...           each entry that fetches binaries
#                                            ("deb") as one that fetches sources
#                                            ("deb-src"), all else as it was
#   apt-source-entries.awk -v list=1 FILE... what the source entries name, one
#                                            per line: "suite URI SUITE" and
#                                            "keyring FILE" (keyrings given as a
#                                            file, not inline)
#
# Only POSIX awk, so that Debian's default awk (mawk) runs it.

function trim(text) {
    sub(/^[ \t]+/, "", text)
    sub(/[ \t]+$/, "", text)
    return text
}

# One-line entries: TYPE [ OPTIONS ] URI SUITE [COMPONENT...]
function one_line(    i, options, fields, n, k, keys, nkeys, j) {
    if ($1 == "deb") $1 = "deb-src"
    if (!list) {
        print
        return
    }
    if ($1 != "deb-src") return
    options = ""
    i = 2
    if ($i ~ /^\[/) {
        while (i <= NF) {
            options = options " " $i
            if ($(i++) ~ /\]$/) break
        }
    }
    if ($i != "" && $(i + 1) != "") print "suite " $i " " $(i + 1)
    gsub(/[][]/, " ", options)
    n = split(options, fields, /[ \t]+/)
    for (k = 1; k <= n; k++) {
        if (tolower(fields[k]) ~ /^signed-by=/) {
            nkeys = split(substr(fields[k], 11), keys, ",")
            for (j = 1; j <= nkeys; j++)
                if (keys[j] ~ /^\//) print "keyring " keys[j]
        }
    }
}

# deb822 stanzas: "Field: value" lines, continued by lines that start with a
# blank, stanzas parted by empty lines.
function end_stanza(    u, s, nu, ns, uris, suites, keys, nk, k) {
    if (list && stanza_source && stanza_enabled) {
        nu = split(stanza["uris"], uris, /[ \t]+/)
        ns = split(stanza["suites"], suites, /[ \t]+/)
        for (u = 1; u <= nu; u++)
            for (s = 1; s <= ns; s++)
                if (uris[u] != "" && suites[s] != "") print "suite " uris[u] " " suites[s]
        nk = split(stanza["signed-by"], keys, /[ \t]+/)
        for (k = 1; k <= nk; k++)
            if (keys[k] ~ /^\//) print "keyring " keys[k]
    }
    split("", stanza)
    stanza_source = 0
    stanza_enabled = 1
    field = ""
}

BEGIN { stanza_enabled = 1 }

FNR == 1 {
    end_stanza()
    deb822 = FILENAME ~ /\.sources$/
}

deb822 {
    if ($0 ~ /^[ \t]*$/) {
        end_stanza()
        if (!list) print
        next
    }
    if ($0 ~ /^#/) {
        if (!list) print
        next
    }
    if ($0 ~ /^[ \t]/) {
        # A continued value: keyrings given inline end up here, and are kept.
        if (field != "" && field != "signed-by") stanza[field] = stanza[field] " " trim($0)
        if (!list) print
        next
    }
    colon = index($0, ":")
    field = tolower(trim(substr($0, 1, colon - 1)))
    value = trim(substr($0, colon + 1))
    stanza[field] = value
    if (field == "types") {
        if ((" " value " ") ~ /[ \t]deb[ \t]/) {
            stanza_source = 1
            if (!list) print "Types: deb-src"
        } else if (!list) {
            print
        }
        stanza_source = stanza_source || (" " value " ") ~ /[ \t]deb-src[ \t]/
        next
    }
    if (field == "enabled" && tolower(value) ~ /^(no|false)$/) stanza_enabled = 0
    if (!list) print
    next
}

/^[ \t]*(#|$)/ {
    if (!list) print
    next
}

{ one_line() }

END { end_stanza() }
