// A skinned model, as far as its owners delete it. The world subsystem builds the model behind this.
#pragma once

class JSkinMesh {
public:
    virtual ~JSkinMesh() = default;
};
