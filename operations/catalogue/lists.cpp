// The user-interface lists built from a linked catalogue.
#include "operations/catalogue/lists.h"

#include "model/json.h"
#include "model/names.h"
#include "model/text.h"

namespace {

// Appends one entry to the lists and, unless the caller asked for the lists alone, to the
// output text.
void Offer(const std::string& id, const std::string& text, std::vector<std::string>* ids,
           std::vector<std::string>* texts, std::string* out, bool json) {
    // The lists grow on each call, before the output text is considered, so callers that want no
    // text still get full lists.
    ids->push_back(id);
    texts->push_back(text);
    // The mark is compared on every call and never appended to, so a text that starts as the mark
    // stays exactly that to the end of the list.
    if (out == nullptr || *out == SubsetListsOnlyMark) {
        return;
    }
    // The separator depends on the text so far, not on the lists: an output that already holds
    // entries is continued. In the plain form, ids A and B with texts x and y give "A:x,B:y".
    if (!out->empty()) {
        *out += ",";
    }
    *out += json ? JsonQuoted(id) + ":" + JsonQuoted(text) : id + ":" + text;
}

// Empties a pair of lists and sets its index to 0.
void Clear(std::vector<std::string>* ids, std::vector<std::string>* texts, int* index) {
    ids->clear();
    texts->clear();
    *index = 0;
}

// The position of the last entry of `ids` equal to `choice`; `index` unchanged when none is, -1
// when `ids` is empty and `emptyGivesMinusOne`.
void SetIndex(const std::vector<std::string>& ids, const std::string& choice,
              bool emptyGivesMinusOne, int* index) {
    // The scan does not stop at a match, so duplicates resolve to the later one: for ids A, B, A
    // and choice A the index ends at 2. With no match, callers that ran `Clear` first keep 0, the
    // first entry.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == choice) {
            *index = static_cast<int>(i);
        }
    }
    if (ids.empty() && emptyGivesMinusOne) {
        *index = -1;
    }
}

// The label of a transformation in the transformation lists.
std::string TransformationLabel(const Transformation& transformation) {
    // Constant transformations are shown by layout name and parameter count `N_val` instead of by
    // id, so two of them with equal counts get the same label; the id stored beside the label
    // still tells them apart.
    if (transformation.Layout == LAYOUT_CONSTANT) {
        return Layout[LAYOUT_CONSTANT] + " " + IntToText(transformation.N_val) + ParameterSetSuffix;
    }
    return transformation.GetId();
}

// The transformation list of `matches`: the authoritative ones joined in the first entry, then
// every other one.
void FillTransformationList(const std::vector<const Transformation*>& matches,
                            const std::string& choice, std::vector<std::string>* ids,
                            std::vector<std::string>* texts, int* index, std::string* out,
                            bool json) {
    Clear(ids, texts, index);
    std::string joined;
    for (const Transformation* t : matches) {
        if (t->status == STATUS_AUTHORITATIVE) {
            // The separator follows each label, the last one included, so a single authoritative
            // transformation also ends in it.
            joined += TransformationLabel(*t) + AuthoritativeLabelSeparator;
        }
    }
    // This entry is offered even when nothing matched. The list therefore has at least one entry,
    // and index 0 is valid without the -1 case of `SetIndex`.
    Offer("", joined, ids, texts, out, json);
    for (const Transformation* t : matches) {
        if (t->status != STATUS_AUTHORITATIVE) {
            Offer(t->GetId(), TransformationLabel(*t), ids, texts, out, json);
        }
    }
    SetIndex(*ids, choice, false, index);
}

// The dimension of the frame a CRS is linked to.
int FrameDimension(const ReferenceFrame& frame) {
    if (const auto* geodetic = dynamic_cast<const GeodeticReferenceFrame*>(&frame)) {
        return geodetic->dimension;
    }
    // A vertical frame takes its dimension from its system. One with no linked system falls
    // through to DIM_1D, as does a frame of any other kind.
    if (const auto* vertical = dynamic_cast<const VerticalReferenceFrame*>(&frame)) {
        if (vertical->system != nullptr) {
            return vertical->system->dimension;
        }
    }
    return DIM_1D;
}

}  // namespace

// Settles one side's CRS, frame and transformation frame so that they agree, and sets the
// dimension that goes with them. The target and transformation lists below compare against
// `transformationFrameId` as they find it, so it has to be filled before they are built.
void CompleteEndpointOptions(const GeodeticSet& set, EndpointOptions* side, EndpointLists* lists) {
    // The frame id only matters here when no CRS id was given; a CRS id that resolves to a linked
    // CRS decides the frame, whatever frame id came with it.
    if (side->geodeticCRSid.empty()) {
        side->geodeticCRSid = set.GetCRSCode(side->geodeticFrameId);
    }
    const CRS* crs = set.FindCRS(side->geodeticCRSid);
    if (crs == nullptr || crs->frame == nullptr) {
        // A CRS without a frame is treated like an unknown id. The pointer is reset first so that
        // it stays null, and not on the unlinked CRS, when the loop finds no linked one.
        crs = nullptr;
        for (const CRS& candidate : set.crs) {
            if (candidate.frame != nullptr) {
                crs = &candidate;
                break;
            }
        }
    }
    if (crs == nullptr) {
        // Without any linked CRS in the set there is nothing to derive from: the dimension is 0
        // and the side's frame, type and transformation frame keep the caller's values.
        lists->dimension = 0;
    } else {
        const ReferenceFrame& frame = *crs->frame;
        // The ids are written back even if the caller gave them, because the fallback may have
        // picked another CRS. For example, a CRS linked to frame B given with frame id A leaves
        // the side with frame B.
        side->geodeticCRSid = crs->GetId();
        side->geodeticFrameId = frame.GetId();
        side->geodeticCRStype = crs->crsType;
        side->transformationFrameId = frame.GetTransformationFrameId();
        lists->dimension = FrameDimension(frame);
    }
    // A vertical frame id that is already set is kept and not checked against the vertical CRS. If
    // the vertical CRS is unknown or has no frame, the id stays empty.
    if (side->verticalFrameId.empty() && !side->verticalCRSid.empty()) {
        const CRS* vertical = set.FindCRS(side->verticalCRSid);
        if (vertical != nullptr && vertical->frame != nullptr) {
            side->verticalFrameId = vertical->frame->GetId();
        }
    }
}

void GetSourceGeodeticFrameList(const GeodeticSet& set, EndpointLists* lists,
                                const EndpointOptions& side, std::string* out,
                                const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    Clear(&lists->geodeticFrameIds, &lists->geodeticFrameTexts, &lists->geodeticFrameIndex);
    for (const GeodeticReferenceFrame& frame : set.geodeticFrames) {
        Offer(frame.GetId(), frame.GetName(), &lists->geodeticFrameIds, &lists->geodeticFrameTexts,
              out, json);
    }
    SetIndex(lists->geodeticFrameIds, side.geodeticFrameId, true, &lists->geodeticFrameIndex);
}

void GetTargetGeodeticFrameList(const GeodeticSet& set, EndpointLists* lists,
                                const OptionsRecord& options, std::string* out,
                                const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    const std::string& S = options.source.transformationFrameId;
    std::vector<const Transformation*> joining;
    for (const Transformation& t : set.geodeticTransformations) {
        // Direction is ignored, so a transformation stored from the target to the source counts as
        // well.
        if (t.GetSourceFrameId() == S || t.GetTargetFrameId() == S) {
            joining.push_back(&t);
        }
    }
    // An unknown source frame gives false, which leaves only frames with the same transformation
    // frame or a direct transformation to be offered.
    const GeodeticReferenceFrame* sourceFrame = set.FindGeodeticFrame(S);
    const bool keyLinked = sourceFrame != nullptr && sourceFrame->linkedToKeyFrame;

    Clear(&lists->geodeticFrameIds, &lists->geodeticFrameTexts, &lists->geodeticFrameIndex);
    for (const GeodeticReferenceFrame& frame : set.geodeticFrames) {
        const std::string through = frame.GetTransformationFrameId();
        // A frame is compared through its transformation frame, not its own id. Two frames that
        // are both linked to the key frame are offered without a direct transformation between
        // them.
        bool offered = through == S || (frame.linkedToKeyFrame && keyLinked);
        for (std::size_t i = 0; !offered && i < joining.size(); ++i) {
            // Each joining transformation has S at one end and `through` is not S here, so a match
            // means that `through` is the other end.
            offered = joining[i]->GetSourceFrameId() == through ||
                      joining[i]->GetTargetFrameId() == through;
        }
        if (offered) {
            Offer(frame.GetId(), frame.GetName(), &lists->geodeticFrameIds,
                  &lists->geodeticFrameTexts, out, json);
        }
    }
    SetIndex(lists->geodeticFrameIds, options.target.geodeticFrameId, true,
             &lists->geodeticFrameIndex);
}

void GetGeodeticCRSList(const GeodeticSet& set, EndpointLists* lists, const EndpointOptions& side,
                        std::string* out, const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    Clear(&lists->geodeticCRSIds, &lists->geodeticCRSTexts, &lists->geodeticCRSIndex);
    for (const CRS& item : set.crs) {
        if (item.GetReferenceFrameId() != side.geodeticFrameId) {
            continue;
        }
        // Geocentric and geographic CRSs are labelled by type; others, such as projected ones, by
        // name, since a type text would not tell several on the same frame apart.
        const bool byType = item.crsType == GEOCENTRIC || item.crsType == GEOGRAPHIC;
        Offer(item.GetId(), byType ? CRStypeText[item.crsType] : item.GetName(),
              &lists->geodeticCRSIds, &lists->geodeticCRSTexts, out, json);
    }
    SetIndex(lists->geodeticCRSIds, side.geodeticCRSid, true, &lists->geodeticCRSIndex);
}

void GetSourceVerticalCRSList(const GeodeticSet& set, EndpointLists* lists,
                              const EndpointOptions& side, std::string* out,
                              const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    Clear(&lists->verticalFrameIds, &lists->verticalFrameTexts, &lists->verticalFrameIndex);
    // Returning here leaves the list empty with index 0, while a format with heights but no frame
    // to offer ends with index -1.
    if (!FormatHasVertical(side.formatId)) {
        return;
    }
    const CRS* geodetic = set.FindCRS(side.geodeticCRSid);
    for (const VerticalReferenceFrame& frame : set.verticalFrames) {
        // The area test applies only when the side uses its geodetic CRS. In that case an unknown
        // CRS id offers no frame at all, instead of all of them.
        if (!side.useGeodeticCRS || (geodetic != nullptr && frame.Overlaps(*geodetic))) {
            Offer(frame.GetId(), frame.GetName(), &lists->verticalFrameIds,
                  &lists->verticalFrameTexts, out, json);
        }
    }
    SetIndex(lists->verticalFrameIds, side.verticalFrameId, true, &lists->verticalFrameIndex);
}

void GetTargetVerticalCRSList(const GeodeticSet& set, EndpointLists* lists,
                              const OptionsRecord& options, std::string* out,
                              const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    Clear(&lists->verticalFrameIds, &lists->verticalFrameTexts, &lists->verticalFrameIndex);
    if (!FormatHasVertical(options.target.formatId)) {
        return;
    }
    const std::string& S = options.source.transformationFrameId;
    const std::string& T = options.target.transformationFrameId;
    auto isEnd = [&](const std::string& frameId) { return frameId == S || frameId == T; };
    std::vector<const Transformation*> joining;
    for (const Transformation& t : set.verticalTransformations) {
        // The node frame counts too, so a transformation whose two ends are both other frames
        // still joins if its node is the source's or target's transformation frame.
        if (isEnd(t.GetSourceFrameId()) || isEnd(t.GetTargetFrameId()) ||
            isEnd(t.GetNodeFrameId())) {
            joining.push_back(&t);
        }
    }
    const bool sourceVertical = FormatHasVertical(options.source.formatId);
    for (const VerticalReferenceFrame& frame : set.verticalFrames) {
        const std::string id = frame.GetId();
        // The source's own vertical frame needs no transformation to be offered, but only if the
        // source format carries a height.
        bool offered = sourceVertical && id == options.source.verticalFrameId;
        for (std::size_t i = 0; !offered && i < joining.size(); ++i) {
            // Both ends are compared, whichever of them made the transformation join. Ends that
            // are not vertical frames drop out because the loop runs over vertical frames only.
            offered = joining[i]->GetSourceFrameId() == id || joining[i]->GetTargetFrameId() == id;
        }
        if (offered) {
            Offer(id, frame.GetName(), &lists->verticalFrameIds, &lists->verticalFrameTexts, out,
                  json);
        }
    }
    SetIndex(lists->verticalFrameIds, options.target.verticalFrameId, true,
             &lists->verticalFrameIndex);
}

void GetFormatList(const GeodeticSet& set, int* index, std::vector<std::string>* ids,
                   std::vector<std::string>* texts, int dimension, const EndpointOptions& side,
                   int kind, std::string* out, const std::string& outputFormat) {
    const bool json = IsJsonOutput(outputFormat);
    Clear(ids, texts, index);
    // The first and last table entry of the two groups of each CRS type; a point list ends each
    // group at its empty entry (it leaves out the latitude-first and northing-first orders).
    struct Range {
        int first;
        int last;
    };
    // Ranges include both ends, so 0 to -1 is empty. A CRS type without a case below offers no
    // format, and a geocentric one has no separate height group.
    Range plain{0, -1};
    Range withHeight{0, -1};
    switch (side.geodeticCRStype) {
        case GEOCENTRIC:
            plain = {FMT_XYZ, FMT_IXYZ};
            break;
        case GEOGRAPHIC:
            plain = {FMT_LP, FMT_IPLV};
            withHeight = {FMT_LPH, FMT_IPLH};
            break;
        case PROJECTED:
            plain = {FMT_EN, FMT_INEV};
            withHeight = {FMT_ENH, FMT_INEH};
            break;
        default:
            break;
    }
    // Offers one group in table order. An empty table entry ends the group for a point list, while
    // other kinds step over it and go on to the entries behind it.
    auto offerGroup = [&](Range range, bool leaveOutVertical) {
        for (int i = range.first; i <= range.last && i < CoordinateFormatCount; ++i) {
            const std::string& code = CoordinateFormat[i];
            if (code.empty()) {
                if (kind == FormatListPoint) {
                    return;
                }
                continue;
            }
            if (leaveOutVertical && FormatHasVertical(code)) {
                continue;
            }
            Offer(code, CoordinateFormatText[i], ids, texts, out, json);
        }
    };
    // The plain group also holds formats with a vertical part; these are dropped when the set has
    // no vertical frames to choose from.
    offerGroup(plain, set.verticalFrames.empty());
    if (dimension >= DIM_3D) {
        offerGroup(withHeight, false);
    }
    // Suffixes are removed from the side's format before the comparison, since the ids offered are
    // the table's codes as they stand. A format outside the offered groups selects index 0.
    SetIndex(*ids, StripFormatSuffixes(side.formatId), false, index);
}

void GetUnitList(const GeodeticSet& set, const std::string& sideName, EndpointLists* lists,
                 const EndpointOptions& side, std::string* out, const std::string& outputFormat) {
    (void)set;
    const bool json = IsJsonOutput(outputFormat);
    Clear(&lists->unitIds, &lists->unitTexts, &lists->unitIndex);
    // A geographic side has angular units in either role, a projected one only when it is listed
    // as the target. Any other combination returns with an empty list and index 0.
    const bool angular = side.geodeticCRStype == GEOGRAPHIC ||
                         (side.geodeticCRStype == PROJECTED && sideName == UnitListTarget);
    if (!angular) {
        return;
    }
    // This relies on the unit constants from RADIANS to GONS being consecutive and on both tables
    // being indexed by them.
    for (int unit = RADIANS; unit <= GONS; ++unit) {
        Offer(MeasureUnit[unit], MeasureUnitText[unit], &lists->unitIds, &lists->unitTexts, out,
              json);
    }
    SetIndex(lists->unitIds, side.angularUnit, false, &lists->unitIndex);
}

void GetGeodeticTransfoList(const GeodeticSet& set, GeodeticSubsetLists* lists,
                            const OptionsRecord& options, std::string* out,
                            const std::string& outputFormat) {
    const std::string& S = options.source.transformationFrameId;
    const std::string& T = options.target.transformationFrameId;
    std::vector<const Transformation*> matches;
    for (const Transformation& t : set.geodeticTransformations) {
        const std::string s = t.GetSourceFrameId();
        const std::string u = t.GetTargetFrameId();
        // Both ends must match, in either order: a transformation from T to S is listed like one
        // from S to T, and one that joins S to a third frame is not.
        if ((s == S && u == T) || (u == S && s == T)) {
            matches.push_back(&t);
        }
    }
    FillTransformationList(matches, options.geodeticTransfoId, &lists->geodeticTransfoIds,
                           &lists->geodeticTransfoTexts, &lists->geodeticTransfoIndex, out,
                           IsJsonOutput(outputFormat));
}

void GetVerticalTransfoList(const GeodeticSet& set, GeodeticSubsetLists* lists,
                            const OptionsRecord& options, std::string* out,
                            const std::string& outputFormat) {
    const std::string& S = options.source.transformationFrameId;
    const std::string& T = options.target.transformationFrameId;
    const std::string& SV = options.source.verticalFrameId;
    const std::string& TV = options.target.verticalFrameId;
    const bool SVA = options.source.verticalFrameAuthoritative;
    const bool TVA = options.target.verticalFrameAuthoritative;
    std::vector<const Transformation*> matches;
    for (const Transformation& t : set.verticalTransformations) {
        const bool authoritative = t.status == STATUS_AUTHORITATIVE;
        // `Ps` and `Pt` tell whether a frame can stand for the source's or target's vertical
        // frame. With the side's authoritative flag set, an authoritative transformation passes
        // for any frame id; another transformation must name the chosen frame exactly.
        auto Ps = [&](const std::string& x) { return x == SV || (authoritative && SVA); };
        auto Pt = [&](const std::string& x) { return x == TV || (authoritative && TVA); };
        const std::string s = t.GetSourceFrameId();
        const std::string u = t.GetTargetFrameId();
        // The match holds if one end is S or T and the other passes `Ps` or `Pt`, or if the two
        // ends pass one each, in either direction. For example, s = S with u = TV matches through
        // the fifth term, and s = SV with u = TV through the ninth.
        const bool match = (s == S && Ps(u)) || (Ps(s) && u == S) || (Ps(s) && u == T) ||
                           (s == T && Ps(u)) || (s == S && Pt(u)) || (Pt(s) && u == S) ||
                           (Pt(s) && u == T) || (s == T && Pt(u)) || (Ps(s) && Pt(u)) ||
                           (Pt(s) && Ps(u));
        if (match) {
            matches.push_back(&t);
        }
    }
    FillTransformationList(matches, options.verticalTransfoId, &lists->verticalTransfoIds,
                           &lists->verticalTransfoTexts, &lists->verticalTransfoIndex, out,
                           IsJsonOutput(outputFormat));
}

std::string GetCRSList(const GeodeticSet& set, const std::string& kind,
                       const OptionsRecord& options) {
    const bool json = IsJsonOutput(options.outputFormat);
    std::string list;
    auto add = [&](const std::string& id, const std::string& text) {
        if (!list.empty()) {
            list += ",";
        }
        list += json ? JsonQuoted(id) + ":" + JsonQuoted(text) : id + ":" + text;
    };
    // The three blocks run in a fixed order, so the full list is geodetic, then vertical, then
    // compound. A kind that equals none of the four constants leaves the list empty.
    const bool all = kind == CRSListAll;
    if (all || kind == CRSListGeodetic) {
        for (const CRS& item : set.crs) {
            // Everything that is not vertical counts as geodetic here, projected CRSs included.
            if (item.crsType != VERTICAL) {
                add(item.GetId(), item.GetName());
            }
        }
    }
    if (all || kind == CRSListVertical) {
        for (const CRS& item : set.crs) {
            if (item.crsType == VERTICAL) {
                add(item.GetId(), item.GetName());
            }
        }
    }
    if (all || kind == CRSListCompound) {
        for (const CRS& geodetic : set.crs) {
            if (geodetic.crsType == VERTICAL) {
                continue;
            }
            for (const CRS& vertical : set.crs) {
                // Each geodetic CRS is tried with each vertical one, and only pairs that overlap
                // are kept. CRS ids A and V give the compound id "A.V", geodetic part first, and
                // the names are joined the same way.
                if (vertical.crsType == VERTICAL && vertical.Overlaps(geodetic)) {
                    add(geodetic.GetId() + "." + vertical.GetId(),
                        geodetic.GetName() + "." + vertical.GetName());
                }
            }
        }
    }
    return WrapOutputMessage(&options, list, "{", "}", false);
}
