/*
 * Builds a DATAFILE tree from objects already in memory, in a form unload_datafile() can free.
 * loadDataObjects() starts loadList(), which calls loadOne() for each object; for a nested
 * datafile loadOne() goes back to loadList(), so the two recurse together. A failure travels up as
 * nullptr while each unfinished list on the way is freed, and the shared why keeps the text set
 * closest to the failure.
 */
#include "data/datafile_load.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdlib>
#include <cstring>

#include "data/memory_packfile.h"

namespace {

// The library frees what it loads with free(), so everything here comes from malloc().
template <class T>
T* allocate(std::size_t count) {
    // A count of 0 still asks for one element, so nullptr means only that memory ran out.
    return static_cast<T*>(std::malloc(sizeof(T) * (count > 0 ? count : 1)));
}

// The properties as the library lists them: ended by DAT_END, each text ended by a 0.
DATAFILE_PROPERTY* propertyList(const std::vector<DataProperty>& properties) {
    if (properties.empty()) return nullptr;
    DATAFILE_PROPERTY* list = allocate<DATAFILE_PROPERTY>(properties.size() + 1);
    if (!list) return nullptr;
    std::size_t n = 0;
    for (const DataProperty& p : properties) {
        char* text = allocate<char>(p.text.size() + 1);
        // The list is still closed with DAT_END after the properties copied so far.
        if (!text) break;
        std::memcpy(text, p.text.data(), p.text.size());
        text[p.text.size()] = '\0';
        list[n++] = DATAFILE_PROPERTY{text, p.type};
    }
    list[n] = DATAFILE_PROPERTY{nullptr, DAT_END};
    return list;
}

const DATAFILE_TYPE* loaderOf(int type) {
    for (int i = 0; i < MAX_DATAFILE_TYPES; ++i) {
        if (_datafile_type[i].type == type && _datafile_type[i].load) return &_datafile_type[i];
    }
    return nullptr;
}

void* loadOne(const DataObject& object, std::string& why, const std::string& name);

DATAFILE* loadList(const std::vector<DataObject>& objects, std::string& why, const std::string& where) {
    DATAFILE* list = allocate<DATAFILE>(objects.size() + 1);
    if (!list) {
        why = "there is no memory for the list of " + std::to_string(objects.size()) + " objects";
        return nullptr;
    }
    // Each slot, the extra one included, starts as DAT_END, so a half-filled list can be unloaded:
    // if object 2 fails, 0 and 1 are freed and the walk stops there.
    for (std::size_t i = 0; i <= objects.size(); ++i) list[i] = DATAFILE{nullptr, DAT_END, 0, nullptr};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const DataObject& object = objects[i];
        // The first child of the third object is named 2/0.
        const std::string name = where + std::to_string(i);
        void* loaded = loadOne(object, why, name);
        if (!loaded) {
            // A nested failure has already named its own object, which says more than the name of
            // the list around it.
            if (why.empty()) why = "object " + name + " could not be loaded";
            unload_datafile(list);
            return nullptr;
        }
        list[i] = DATAFILE{loaded, object.type, static_cast<long>(object.size), propertyList(object.properties)};
    }
    return list;
}

void* loadOne(const DataObject& object, std::string& why, const std::string& name) {
    if (object.type == DAT_FILE) return loadList(object.children, why, name + "/");
    const DATAFILE_TYPE* loader = loaderOf(object.type);
    if (!loader) {  // plain bytes, as the library keeps a type it has no loader for
        unsigned char* copy = allocate<unsigned char>(object.size);
        if (copy && object.size > 0) std::memcpy(copy, object.data, object.size);
        return copy;
    }
    PACKFILE* file = openMemoryPackfile(object.data, object.size);
    if (!file) return nullptr;
    void* loaded = loader->load(file, static_cast<long>(object.size));
    // Closed whether or not the loader succeeded; a nullptr goes up to loadList(), which words the
    // message.
    pack_fclose(file);
    return loaded;
}

}  // namespace

DATAFILE* loadDataObjects(const std::vector<DataObject>& objects, std::string& why) {
    // Must be emptied first, since loadList() keeps a text it finds there when an object fails.
    why.clear();
    return loadList(objects, why, "");
}
