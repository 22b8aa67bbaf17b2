#pragma once

// Marks a prop that the drag weapon and the whip may grab and drag (GetComponent<IPickable>()).
class IPickable {
public:
    virtual ~IPickable() = default;
};
