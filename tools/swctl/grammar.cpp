#include "grammar.h"

namespace swctl
{

int run_command(const std::vector<std::string> &words, Backend &, const Options &, json &)
{
	throw UsageError("unknown command '" + words.at(0) + "'");
}

} // namespace swctl
