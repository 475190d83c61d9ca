# Sourced by the tools that start the program. The program copies its default model set into the
# user's data folder on its first run only, so a set regenerated since would never be seen there.
# drop_stale_default_model_set PREFIX PROGRAM_FOLDER removes that copy from the Wine prefix when
# any file of the program folder's set differs from it; the program then installs the new one.
drop_stale_default_model_set() {
    local prefix="$1" shipped="$2/csamDefault" installed file
    [ -d "$prefix/drive_c/users" ] && [ -d "$shipped" ] || return 0
    for installed in "$prefix"/drive_c/users/*/AppData/Roaming/Morvane/Plastiq3/ModelSets/csamDefault; do
        [ -d "$installed" ] || continue
        for file in "$shipped"/*; do
            if ! cmp -s "$file" "$installed/$(basename "$file")"; then
                rm -rf "$installed"
                break
            fi
        done
    done
}
