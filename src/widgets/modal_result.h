// Modal results that carry the navigation between the steps of the work.
#pragma once

namespace qvx {

enum ModalResult : int {
    kResultBulletinPrice = 1,      // the bulletin browser: a price was chosen
    kResultBulletinNothing = 2,    // the bulletin browser: nothing chosen
    kResultBack = 20,              // to the previous step
    kResultNext = 30,              // to the next step
    kResultBulletinNewPrice = 111, // the bulletin browser: a new-vehicle price
};

} // namespace qvx
