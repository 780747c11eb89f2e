// The phenomena search as the desktop program and orbitane-cli run it: the request checked
// (French messages), the search timed, the events kept in numbers, then turned into rows
// (date, phenomenon, body, value) and into text, CSV, TSV, HTML or JSON at the edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/calculation_run.h"
#include "calculation/doc_param.h"
#include "calculation/page_data.h"
#include "engine/phenomena.h"

namespace orbitane {

struct PhenomenaRequest {
  double beginJulianDay = 0;  // in timeScale
  double endJulianDay = 0;
  int32_t timeScale = kScaleTt;
  ModelSet models{8, 6, 1, 1, 2};
  int32_t frame = kFrameFk5;
  uint32_t groups = 0;                 // PhenomenonGroup bits
  std::vector<BodyRef> planets;        // empty: all
  std::vector<BodyRef> pairBodies;     // conjunctions: every pair of these bodies
  bool pairsInRightAscension = false;  // else in ecliptic longitude
  // The complete series at every step of the search, never their interpolation (the same
  // events; their times agree to well below the displayed second).
  bool direct = false;
};

// A request with the time scale, models and frame of a document's parameters.
PhenomenaRequest PhenomenaRequestFor(const COrbitaneDocParam& param);

// String id of what is wrong with a request (an empty or negative range, no kind chosen,
// conjunctions with fewer than two bodies); 0 when it can run.
int CheckPhenomenaRequest(const PhenomenaRequest& request);

struct PhenomenaRunOutcome {
  int refusedMessageId = 0;  // CheckPhenomenaRequest's answer: nothing was searched
  EngineStatus status = EngineStatus::Ok;
  bool interrupted = false;
  double computationMs = 0;
  std::vector<Phenomenon> events;  // in time order
};

// Checks and runs the search. On an engine status other than Ok the events found before
// it stay.
PhenomenaRunOutcome RunPhenomena(const PhenomenaRequest& request, PositionEngine& engine,
                                 const std::string& dataDirectory, const PhenomenaProgress& progress = {});

// The French message of an outcome that did not end well (empty when it did).
std::string PhenomenaOutcomeMessage(const PhenomenaRunOutcome& outcome);

// French names.
std::string PhenomenonName(PhenomenonKind kind);
std::string BodyRefName(const BodyRef& body);
// "Lune", or "Jupiter / Saturne" for a conjunction of two bodies.
std::string PhenomenonBodies(const Phenomenon& event);
// The value cell: "99,87 % illuminée", "356 412,345 km" (no thousands separator),
// "0,983289 UA", "élongation 27°49'12,345\"", "" for the seasons.
std::string PhenomenonValueText(const Phenomenon& event);
// Date and time of the event to the second (rounded), in the table's date format.
std::string PhenomenonDateText(double t);
// Short identifiers of the kinds for the JSON output ("new_moon", "full_moon", ...).
const char* PhenomenonId(PhenomenonKind kind);

// How the dates of a search are written: in the request's time scale, or in a civil time
// zone (the command line's --tz), where each date carries its offset from UTC.
struct PhenomenaDates {
  std::string label;                      // "UTC", "TT", "TDB" or the zone's name
  std::string zone;                       // the zone's name, empty for a scale
  std::function<std::string(double)> text;  // date of an instant given as a Julian day
};
PhenomenaDates ScaleDates(int32_t timeScale);

// Header ("Date (UTC)", "Phénomène", "Corps", "Valeur") and one row per event.
ResultsTable PhenomenaTable(const std::vector<Phenomenon>& events, const PhenomenaDates& dates);
// The results page of a search, in the look of the positions page: the range, the kinds
// and the bodies as its parameter lines, the events as its table. pageDataFolder holds
// the pictures (program folder + "Data").
void BuildPhenomenaPage(PageData& page, const PhenomenaRequest& request, const std::vector<Phenomenon>& events,
                        const std::string& pageDataFolder, const PhenomenaDates& dates);
// A JSON document: the scale (and zone), the range and one object per event with its Julian
// day (in the request's scale), its date text, kind, name, bodies and value (number and unit).
std::string PhenomenaAsJson(const PhenomenaRequest& request, const std::vector<Phenomenon>& events,
                            const PhenomenaDates& dates);

// Parsing for the command line. Group names: phases, seasons, apsides, moon, planets,
// conjunctions (comma-separated). Body names: French or English, accents optional, any case.
bool ParsePhenomenonGroups(const std::string& list, uint32_t& groups, std::string& unknown);
bool ParseBodyRef(const std::string& name, BodyRef& body);
// "AAAA/MM/JJ[ HH:MM[:SS[,mmm]]]" or "AAAA-MM-JJ[THH:MM[:SS]]" (negative years allowed) to a
// Julian day, read in whatever scale the request has; false for anything else or an
// impossible date.
bool ParsePhenomenaDate(const std::string& text, double& julianDay);

}  // namespace orbitane
