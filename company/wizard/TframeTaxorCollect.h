#pragma once

#include "company/wizard/TFrameRegBase.h"

#include <memory>

class TYRNEdit;

namespace Ui {
class TframeTaxorCollect;
}

// Records the company's tax officer through the host's operator manager and registers the
// officer with the platform, for the company the first step registered.
class TframeTaxorCollect : public TFrameRegBase
{
    Q_OBJECT

public:
    explicit TframeTaxorCollect(QWidget* Owner);
    ~TframeTaxorCollect() override;

    // The base skin, then the positions of the operator manager, the first one chosen.
    void InitFrameUI() override;
    bool SaveInfo() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void KeepTypedTextBlack(TYRNEdit* edit);
    bool Save();
    // The platform's record of the officer: updated when it knows one, else added.
    bool RegisterWithPlatform(const QString& name, const QString& mobile, const QString& address);

    std::unique_ptr<Ui::TframeTaxorCollect> ui;
};
