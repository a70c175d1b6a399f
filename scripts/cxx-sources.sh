# Lists the project's C++ sources, NUL-separated, for the formatting scripts: the files git tracks
# (and those it does not ignore) in a checkout, every header and source of the source folders
# otherwise. Sourced, not run.
cxx_sources() {
  local root="$1"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard --full-name -- '*.h' '*.cpp' |
      while IFS= read -r -d '' file; do [ -f "$root/$file" ] && printf '%s\0' "$root/$file"; done
  else
    find "$root/app" "$root/engine" "$root/platform" "$root/runner" "$root/demo" "$root/tests" "$root/bench" \
      \( -name '*.h' -o -name '*.cpp' \) -print0
  fi
}
