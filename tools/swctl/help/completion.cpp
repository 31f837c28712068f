// SPDX-License-Identifier: LicenseRef-Proprietary
// The bash completion of swctl, generated from the command table: objects,
// verbs, and for each command the words its arguments take.
#include <map>
#include <set>

#include "help.h"
#include "table.h"

namespace swctl
{

namespace
{

// Splits at blanks and '|' and keeps only words a user could type: one with a capital or a square
// bracket is a placeholder. "on|off" gives two words, "VID" none, and "pc,lan" stays whole. The
// added blank flushes the last word.
void add_words(std::set<std::string> &w, const std::string &list)
{
	std::string cur;
	for (char c : list + " ") {
		if (c == ' ' || c == '|') {
			if (!cur.empty() && cur.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ[]") == std::string::npos)
				w.insert(cur);
			cur.clear();
		} else {
			cur += c;
		}
	}
}

std::string param_words(const Param &p)
{
	std::set<std::string> w;
	if (p.key)
		w.insert(p.key);
	switch (p.kind) {
	case Kind::Ports:
		add_words(w, "pc lan cpu all pc,lan");
		break;
	case Kind::FrontSet:
		add_words(w, "pc lan all pc,lan");
		break;
	case Kind::Port:
		add_words(w, "pc lan cpu");
		break;
	case Kind::Front:
		add_words(w, "pc lan");
		break;
	case Kind::OnOff:
		add_words(w, "on off");
		break;
	case Kind::Rate:
		add_words(w, "off 1mbit 10mbit 100mbit");
		break;
	case Kind::Classes:
		// Only classes whose flag this parameter allows are offered: with `hi` 0x3, a class of
		// value 0x4 is left out. The general loop over the choices below skips this kind, as it
		// would add them all.
		for (const Choice &c : p.choices)
			if (c.value & p.hi)
				w.insert(c.name);
		break;
	// Other kinds, such as numbers and MAC addresses, have no fixed words, so they offer just
	// their key and any named choices.
	default:
		break;
	}
	if (p.kind != Kind::Classes)
		for (const Choice &c : p.choices)
			add_words(w, c.name);
	std::string s;
	for (const std::string &x : w)
		s += (s.empty() ? "" : " ") + x;
	return s;
}

} // namespace

std::string bash_completion()
{
	std::set<std::string> objects = {"help", "commands", "reset"};
	std::map<std::string, std::set<std::string>> args;
	for (const CommandDef &c : command_table()) {
		// For a path of one word find gives npos, and substr then takes it whole.
		objects.insert(c.path.substr(0, c.path.find(' ')));
		// This creates the entry even for a command without parameters; the script finds the verbs
		// from these keys. Rows with the same path pool their words.
		std::set<std::string> &a = args[c.path];
		for (const Param &p : c.params)
			add_words(a, param_words(p));
		if (c.path == "link-mode")
			add_words(a, "speed duplex autoneg 10 100 1000 half full");
	}
	std::string s = "# bash completion for swctl, generated from its command table (swctl help --completion)\n";
	s += "_swctl_objects='";
	for (const std::string &o : objects)
		s += o + " ";
	s += "'\n";
	// An option that takes a value must also be named in the script's `case` lists below, or its
	// value is counted as a command word.
	s += "_swctl_options='--device --sim --sim-state --swap-port --link-speed --rgmii-mode --pcap -j --json -p "
	     "--pretty --dry-run --force -v --verbose --trace -f --file -V --version --help'\n";
	s += "declare -gA _swctl_args=(\n";
	for (const auto &[path, words] : args) {
		std::string w;
		for (const std::string &x : words)
			w += (w.empty() ? "" : " ") + x;
		// Paths and words go between shell quotes unescaped, so the table's words must hold no
		// quote, dollar sign or backslash.
		s += "\t[\"" + path + "\"]=\"" + w + "\"\n";
	}
	s += ")\n";
	// The script drops options and their values, then joins the remaining words. The longest path
	// that begins the line supplies the argument words, and longer paths supply the next verb:
	// "vlan" offers "add", and "vlan add 10" uses the entry of "vlan add". The raw string ends at
	// the first closing parenthesis followed by a double quote, so the script must not contain
	// that pair.
	s += R"(_swctl()
{
	local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} i w p best= next=
	local -a words=()
	case $prev in
	--device | --sim-state | -f | --file | --pcap)
		COMPREPLY=($(compgen -f -- "$cur"))
		return ;;
	--link-speed)
		COMPREPLY=($(compgen -W "10 100 1000" -- "$cur"))
		return ;;
	--swap-port | --rgmii-mode)
		COMPREPLY=($(compgen -W "0 1" -- "$cur"))
		return ;;
	esac
	if [[ $cur == -* ]]; then
		COMPREPLY=($(compgen -W "$_swctl_options" -- "$cur"))
		return
	fi
	for ((i = 1; i < COMP_CWORD; i++)); do
		w=${COMP_WORDS[i]}
		case $w in
		--device | --sim-state | -f | --file | --pcap | --swap-port | --link-speed | --rgmii-mode) ((i++)) ;;
		-*) ;;
		*) words+=("$w") ;;
		esac
	done
	if ((${#words[@]} == 0)); then
		COMPREPLY=($(compgen -W "$_swctl_objects" -- "$cur"))
		return
	fi
	if [[ ${words[0]} == help ]]; then
		COMPREPLY=($(compgen -W "$_swctl_objects explain model --man --completion" -- "$cur"))
		return
	fi
	local joined="${words[*]}"
	for p in "${!_swctl_args[@]}"; do
		if [[ $joined == "$p" || $joined == "$p "* ]] && ((${#p} > ${#best})); then
			best=$p
		fi
		if [[ $p == "$joined "* ]]; then
			w=${p#"$joined "}
			next+=" ${w%% *}"
		fi
	done
	COMPREPLY=($(compgen -W "$next ${best:+${_swctl_args[$best]}}" -- "$cur"))
}
complete -F _swctl swctl
)";
	return s;
}

} // namespace swctl
