// swctl's script parser under fuzzing: every line of the input is split into
// words and parsed as a script line. A line that does not parse must be
// refused with UsageError (exit status 2); any other exception stops the run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "input.h"
#include "script.h"
#include "words.h"

namespace
{

void one_line(const std::string &line)
{
	try {
		const std::vector<std::string> words = swctl::split_words(line);
		if (words.empty())
			return;
		const swctl::ScriptLine l = swctl::parse_script_line(line);
		FUZZ_CHECK(!l.text.empty());
		FUZZ_CHECK(swctl::is_script_keyword(words[0]) || l.kind == swctl::LineKind::Command);
		if (l.kind == swctl::LineKind::Ioctl)
			FUZZ_CHECK(!l.bad_address || l.bytes.empty());
	} catch (const swctl::UsageError &) {
		// refused with a message naming the word: the expected answer
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::string text(reinterpret_cast<const char *>(data), size);
	size_t start = 0;
	while (start <= text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		one_line(text.substr(start, end - start));
		start = end + 1;
	}
	return 0;
}
