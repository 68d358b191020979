#pragma once
// Who made an annotation shape, and whether the user may change it.

class VyAnnotShape;

/**
    Stamps the shape with the user: the user id, and in local mode the login name and the local
    login's password, otherwise the user's display name and no password.
*/
void StampAuthor(VyAnnotShape& shape);

/**
    In local mode: the shape's author name is the login name and its password the local login's.
    Otherwise: the user holds the general privilege 1148 or is the shape's author (same user id).
*/
bool CanModify(const VyAnnotShape& shape);
