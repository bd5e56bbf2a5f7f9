#pragma once

#include <string>

#include "kit/shape/index_face_set.h"

class fk_Image;

enum fk_TexFilter { FilterNearest = 0, FilterLinear = 1 };
enum fk_TexCombine { CombineModulate = 0, CombineReplace = 1 };

// Textured mesh read from one object of a Metasequoia model file. Shows an image it neither
// owns nor copies; the image outlives the shape.
class fk_IFSTexture : public fk_IndexFaceSet {
public:
    fk_IFSTexture() : fk_IndexFaceSet(fk_ShapeKind::IFSTexture) {}

    void setImage(fk_Image* image) {
        image_ = image;
        touch();
    }
    fk_Image* getImage() const { return image_; }
    void setFilter(int filter) { filter_ = filter; }
    int getFilter() const { return filter_; }
    void setCombineMode(int mode) { combine_ = mode; }
    int getCombineMode() const { return combine_; }

    // materialIndex -1 takes the faces of every material; wantUVs reads texture coordinates
    // (the game passes -1 and true). False when the file or the object cannot be read.
    bool loadMQOObject(const char* path, const char* objectName, int materialIndex = -1, bool wantUVs = true);
    bool loadMQOObject(const std::string& path, const std::string& objectName, int materialIndex = -1,
                       bool wantUVs = true) {
        return loadMQOObject(path.c_str(), objectName.c_str(), materialIndex, wantUVs);
    }

private:
    fk_Image* image_ = nullptr;
    int filter_ = FilterNearest;
    int combine_ = CombineModulate;
};
