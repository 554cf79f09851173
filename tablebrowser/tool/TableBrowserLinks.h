// Which tables the table browser sets up, with which browse key, and the
// links between them, derived from the dictionary's keys and relations.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tablebrowser/classes/PRODICTIONARYCLASS.h"
#include "tablebrowser/classes/ZEDUZIRIDAZIVA.h"

namespace tablebrowser {

// A listed table (no alias): its registered label and dictionary file index,
// and its browse key (the primary key, else the first unique key, else the
// first key; -1 for a table without keys) with its first component.
struct TableSetUp {
    std::string label;
    int file = -1;
    int browseKey = -1;
    int locatorField = -1;
};
std::vector<TableSetUp> tableSetUps(const FileDefQueue& listed);

// One end of a relation between two set-up tables: "1:MANY" at the parent,
// "MANY:1" at the child. Field lists are registered prefix + ":" + name,
// joined by ",".
struct TableLink {
    int file = -1;
    int relatedFile = -1;
    std::string relatedLabel;
    std::string kind;
    std::string fields;
    std::string relatedFields;
    int key = -1;
    int keyField = -1;
    int relatedKey = -1;
    int relatedLocator = -1;
};
// In the order of the relations, each relation's parent end first.
std::vector<TableLink> tableLinks(const FileDefQueue& listed);

// The browse objects of the listed tables with keys, by dictionary file
// index, each with its links and the tool's options, entered in `list`.
using BrowseObjects = std::map<int, std::unique_ptr<ZEDUZIRIDAZIVA>>;
BrowseObjects prepareBrowseObjects(PRODICTIONARYCLASS& dictionary, BrowserListQueue& list,
                                   PROATTRIBUTECLASS* settings);

}  // namespace tablebrowser
