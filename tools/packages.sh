# shellcheck shell=bash
# Sourced by the scripts at the top of the tree, from that directory.

# Prints the packages of the named groups of packages.txt.
list_packages() {
    awk -v groups=" $* " '/^\[/ { wanted = index(groups, " " substr($0, 2, length($0) - 2) " "); next }
                          wanted && /^[a-z]/ { print $1 }' packages.txt
}

# Installs whatever is missing of the named groups. Without apt it only says what is needed.
install_packages() {
    local wanted missing sudo=() stamp
    stamp=build/has$(printf -- -%s "$@")
    # Asking dpkg is slow, and its answer stands until its records or our list change.
    if [ "$stamp" -nt packages.txt ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
        return 0
    fi
    mapfile -t wanted < <(list_packages "$@")

    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        [ -d build ] || echo "Vantrel needs your system's equivalents of these Debian packages: ${wanted[*]}" >&2
        return 0
    fi

    mapfile -t missing < <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null |
        awk -v wanted="${wanted[*]}" '$1 == "installed" { have[$2] }
            END { n = split(wanted, names); for (i = 1; i <= n; i++) if (!(names[i] in have)) print names[i] }')
    if [ ${#missing[@]} -eq 0 ]; then
        mkdir -p build
        : >"$stamp"
        return 0
    fi

    echo "Installing the packages that Vantrel needs: ${missing[*]}" >&2
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "That takes root, and there is no sudo. As root, run: apt-get install ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq >&2 || echo "The package lists could not be refreshed; trying the old ones." >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
