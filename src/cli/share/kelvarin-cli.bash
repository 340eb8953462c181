# bash completion for kelvarin-cli

_kelvarin_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="check export import diff render patch apply header tiled help"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help -h --version -v" -- "$cur"))
        return
    fi

    case $prev in
        --level)
            COMPREPLY=($(compgen -W "$(seq 0 38)" -- "$cur"))
            return ;;
        --scale)
            COMPREPLY=($(compgen -W "1 2 3 4 8 16 32" -- "$cur"))
            return ;;
        --format)
            COMPREPLY=($(compgen -W "ips bps" -- "$cur"))
            return ;;
        --pictures)
            _filedir -d
            return ;;
        -o|--output)
            _filedir
            return ;;
    esac

    local options="--help"
    case $command in
        export) options+=" --level --output -o" ;;
        render) options+=" --level --output -o --pictures --scale" ;;
        patch) options+=" --output -o --exact --format" ;;
        apply) options+=" --output -o --exact" ;;
        header)
            options+=" --output -o"
            if [[ $prev == header ]]; then
                COMPREPLY=($(compgen -W "add strip" -- "$cur"))
                return
            fi ;;
        tiled)
            if [[ $prev == tiled ]]; then
                COMPREPLY=($(compgen -W "export import" -- "$cur"))
                return
            fi
            if [[ " ${words[*]} " == *" export "* ]]; then
                options+=" --level --output -o --pictures"
            fi ;;
        help)
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _filedir
    fi
} &&
    complete -F _kelvarin_cli kelvarin-cli
