#pragma once

#include <iosfwd>

namespace Velorix
{
class CliApplication;
class VelorixParamMap;

// The read-only commands over the program's own tables: "catalogue",
// "layouts" and "params", each as a readable listing or, with --json, as the
// JSON document other programs parse.
void registerCatalogueCommands(CliApplication& application);

// The catalogue rows in catalogue order.
void writeCatalogueJson(std::ostream& out);
void writeCatalogueText(std::ostream& out);

// The effect panel layouts by block type.
void writeLayoutsJson(std::ostream& out);
void writeLayoutsText(std::ostream& out);

// The descriptions of a parameter map by ascending id.
void writeParamsJson(const VelorixParamMap& map, std::ostream& out);
void writeParamsText(const VelorixParamMap& map, std::ostream& out);
} // namespace Velorix
