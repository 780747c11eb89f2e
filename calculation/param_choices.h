// Named choices of the parameters: for each enumerated parameter that the command line
// offers as an option, the English keyword, the French text and the stored number of every
// value, in two tables (options, then choices, one row each). A value is accepted by its
// keyword, its French text (case and accents optional) or its number; a refused value is
// answered with the nearest valid ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/doc_param.h"

namespace orbitane {

// An enumerated parameter offered by name: the option --<name>, its list for --list, the
// parameter field it sets (a name SetParamField takes), and whether it is a model.
struct NamedOption {
  std::string_view name;   // "centre": the option is --centre
  std::string_view list;   // "centres": its values are listed by --list centres
  std::string_view field;  // "centre": the field of the parameter record it sets
  bool model;              // listed by --list models too
};

// One value of a named option.
struct NamedChoice {
  std::string_view option;   // NamedOption::name
  std::string_view keyword;  // "topocentric"
  int32_t value;             // the stored number
  int textId;                // its French text in the string table; 0 when it has none
  std::string_view aliases;  // other accepted spellings, separated by '|'; may be empty
};

std::span<const NamedOption> NamedOptions();
std::span<const NamedChoice> NamedChoices();
const NamedOption* FindNamedOption(std::string_view name);
// The option's choices, in table order.
std::vector<NamedChoice> ChoicesOf(std::string_view option);

// A body by name: English keyword, French name (body table), or aliases.
struct NamedBody {
  std::string_view keyword;  // "moon"
  int32_t kind;
  int32_t id;
  std::string_view aliases;
};
std::span<const NamedBody> NamedBodies();

// Computed value groups by name (--values), each setting one flag of ComputedValues.
struct NamedValueGroup {
  std::string_view keyword;  // "rise-set"
  std::string_view field;    // "computedValues.riseTransitSet"
  int textId;                // the label of the computed values dialog
  std::string_view aliases;
};
std::span<const NamedValueGroup> NamedValueGroups();

// Text folded for comparisons: ASCII letters in lower case, the accented Latin letters of
// French without their accents, '_' and blanks as '-'.
std::string FoldName(std::string_view text);

// A value as a message shows it: whole when short, else its start and an ellipsis (an
// option's value may be any length).
std::string ShownValue(std::string_view text);

// Edit distance of two folded names, for the nearest choices.
size_t NameDistance(std::string_view a, std::string_view b);

// The nearest of candidates to text (folded before comparing): those at the smallest
// distance, when it is small enough to be a slip; none otherwise.
std::vector<std::string> NearestNames(std::string_view text, const std::vector<std::string>& candidates);

// Sets the option's field from a keyword, French text or number. On a refused value the
// message names the option, the value and the nearest valid values, on one line.
bool SetNamedChoice(COrbitaneDocParam& param, std::string_view option, std::string_view text,
                    std::string* error);
// Sets bodyKind, bodyId and dwarfPlanetId from a body name.
bool SetNamedBody(COrbitaneDocParam& param, std::string_view text, std::string* error);
// Sets the flags of ComputedValues from a comma-separated list of group names; the
// coordinates are always on.
bool SetNamedValueGroups(COrbitaneDocParam& param, std::string_view list, std::string* error);

// The keyword of the parameter's value for the option; empty when the value has none.
std::string ChoiceKeyword(std::string_view option, int32_t value);
// The keyword of the record's body; empty when none.
std::string BodyKeyword(const COrbitaneDocParam& param);
// The keywords of the groups set in the record.
std::vector<std::string> ValueGroupKeywords(const COrbitaneDocParam& param);

// Lines of --list NAME ("keyword<TAB>number<TAB>French text"); false for an unknown list
// (zones and fields are listed by the command line itself).
bool ListNamedValues(std::string_view list, std::vector<std::string>* lines);

}  // namespace orbitane
