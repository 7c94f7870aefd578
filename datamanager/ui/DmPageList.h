// The data manager's built pages, one line each:
//   DM_PAGE(<page number 1..10>, <maker>)
// The maker is a function of namespace datamanager::ui in the page's own
// file:
//   DmPage* <maker>(const DmPageContext& context, QWidget* parent);
// (one maker may serve several pages: context.page says which). A page with
// no line shows a text saying it is not built yet. Keep one line per slot.
// No include guard: DmPage.cpp includes this list twice.

// 1 PLUs
DM_PAGE(1, MakeDataEditPage)

// 2 Extra Messages
DM_PAGE(2, MakeDataEditPage)

// 3 Storage Instructions
DM_PAGE(3, MakeDataEditPage)

// 4 Nutrition
DM_PAGE(4, MakeDataEditPage)

// 5 Keyboard
DM_PAGE(5, MakeKeyboardPage)

// 6 Comms
DM_PAGE(6, MakeCommsPage)

// 7 PLU List
DM_PAGE(7, MakeReportPage)

// 8 Extra Msg. List
DM_PAGE(8, MakeReportPage)

// 9 Production Report
DM_PAGE(9, MakeReportPage)

// 10 Cumulative Prod. Totals
DM_PAGE(10, MakeReportPage)
