// The option values that more than one subcommand takes, checked as the
// command line gives them.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "mesh/WeldRule.h"

// Plain decimal integers from min to max, range naming them in the message.
CLI::Validator IntegerIn(int min, int max, const std::string& range);

// --weld: key, exact, or a finite distance of 0 or more, in decimal.
CLI::Validator WeldRuleText();
// The rule of a text that WeldRuleText accepts.
WeldRule WeldRuleOf(const std::string& text);

// --threads when it is not given: the machine's threads in a 64-bit process.
// A 32-bit process is short of address space long before it is short of
// cores: with workers beside the run, a mesh it melts on one thread no
// longer fits, so there the default is one.
int DefaultThreadCount();
