#pragma once
// The archive list of the second store: the player's archives, newest first, five a page
// (at most 100), each with its cover and description. The player picks one, asks for a new
// archive (when adding is allowed) or deletes one (when deleting is allowed).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/LocalCloud.h"
#include "platform/services/ScreenLook.h"

namespace dv {
class GameObject;
}

namespace dv::stores {

struct ArchiveListChoice {
  enum class Kind { Selected, AddRequested, Closed };
  Kind kind = Kind::Closed;
  std::string archiveId;  // for Selected
};

class ArchiveListScreen : public Component {
 public:
  static constexpr int kMostShown = 100;
  static constexpr int kRowsPerPage = 5;

  struct Options {
    std::string title;
    bool allowAdd = true;
    bool allowDelete = true;
    int maxArchives = kMostShown;
  };

  /// onDelete asks for an archive to be deleted; the caller answers with removeArchive.
  static ArchiveListScreen* open(std::vector<ArchiveRecord> archives, Options options, const ScreenLook& look,
                                 std::function<void(ArchiveListChoice)> onChoice, std::function<void(const std::string&)> onDelete);

  const std::vector<ArchiveRecord>& listed() const { return archives_; }
  int page() const { return page_; }
  int pageCount() const;
  void showPage(int page);
  /// Takes a deleted archive off the list.
  void removeArchive(const std::string& id);
  void select(size_t index);
  void requestAdd();
  void close();

 private:
  void finish(ArchiveListChoice choice);

  std::vector<ArchiveRecord> archives_;
  Options options_;
  ScreenLook look_;
  std::function<void(ArchiveListChoice)> onChoice_;
  std::function<void(const std::string&)> onDelete_;
  GameObject* list_ = nullptr;
  int page_ = 0;
  bool finished_ = false;
};

}  // namespace dv::stores
