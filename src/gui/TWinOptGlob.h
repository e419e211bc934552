#pragma once
// Options -> Global: the ports and target connectors of the VX Alpha and VX Beta, the VXUSB serial
// number and connector, the external editor and the equipment proposed for new projects, on five pages.
// The dialog edits a GlobalOptionsEdit; leaving an edit checks its entry, and a refused entry is shown
// as an error and replaced by the stored value.

#include "core/settings/GlobalOptionsEdit.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zepa {
class Ui;
}

namespace zepa::gui {

class TWinOptGlob : public QDialog {
    Q_OBJECT

public:
    explicit TWinOptGlob(Ui& ui, QWidget* parent = nullptr);

    // Shows the dialog modally on `edit`; true when OK closed it, `edit` then holds the choices.
    bool Execute(GlobalOptionsEdit& edit);

    QTabWidget* Pages() const { return pages_; }
    // The VX Alpha and VX Beta pages have a port list and a base edit; every equipment page a connector list.
    QListWidget* PortList(EquipmentPage page) const;
    QLineEdit* BaseEdit(EquipmentPage page) const;
    QListWidget* ConnectorList(EquipmentPage page) const;
    QLineEdit* SerialEdit() const { return serial_; }
    QCheckBox* EditorBox() const { return editor_; }
    QListWidget* EquipmentList() const { return equipment_; }
    QCheckBox* OpenLastProjectBox() const { return openLast_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

private:
    struct PortPage {
        QListWidget* ports = nullptr;
        QLineEdit* base = nullptr;
    };

    QWidget* MakePortPage(EquipmentPage page);
    QWidget* MakeUsbPage();
    QWidget* MakeEditorPage();
    QWidget* MakeOtherPage();
    QListWidget* MakeConnectorList(EquipmentPage page, QWidget* parent);
    void Fill();
    void ShowBase(EquipmentPage page);
    // Leaving an edit; false when its entry was refused.
    bool LeaveBase(EquipmentPage page);
    bool LeaveSerial();
    void Confirm();

    Ui& ui_;
    GlobalOptionsEdit* edit_ = nullptr;
    bool filling_ = false;
    bool reporting_ = false;  // an error box is open: the edit's focus loss is not a second leave
    QTabWidget* pages_ = nullptr;
    PortPage alpha_;
    PortPage beta_;
    QListWidget* alphaConnector_ = nullptr;
    QListWidget* betaConnector_ = nullptr;
    QListWidget* usbConnector_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QCheckBox* editor_ = nullptr;
    QListWidget* equipment_ = nullptr;
    QCheckBox* openLast_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zepa::gui
