/*
 * Builds the filter row of a period list, handing its fields back through f, and keeps the screen
 * marked busy while a TOcupado lives.
 */
#include "checkout/telas/ListaDoPeriodo.h"

#include "platform/base/Relogio.h"
#include "ui/kit/Campos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout* CriarFiltroDoPeriodo(QWidget* dono, int dias, const QStringList& status, const QStringList& rotulos,
                                  TFiltroDoPeriodo& f) {
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(24, 12, 24, 4);
    // Read once, so both ends count from the same day: with dias 7, on the 10th the period is the
    // 3rd to the 10th.
    const QDate hoje = Relogio::Agora().date();
    f.De = new TCampoData(dono);
    f.De->setObjectName(QStringLiteral("edDe"));
    f.De->SetData(hoje.addDays(-dias));
    f.Ate = new TCampoData(dono);
    f.Ate->setObjectName(QStringLiteral("edAte"));
    f.Ate->SetData(hoje);
    f.Status = new TCampoLista(dono);
    f.Status->setObjectName(QStringLiteral("cbStatus"));
    f.Status->SetItens(status);
    f.Status->SetItemIndex(0);
    const QList<std::pair<QWidget*, int>> campos = {{f.De, 140}, {f.Ate, 140}, {f.Status, 200}};
    for (int i = 0; i < campos.size(); ++i) {
        // Labels pair with fields by position; value() gives an empty label when rotulos is short,
        // where an index would be out of range.
        linha->addWidget(new QLabel(rotulos.value(i), dono));
        campos[i].first->setFixedSize(campos[i].second, 34);
        linha->addWidget(campos[i].first);
        linha->addSpacing(12);
    }
    linha->addStretch();
    return linha;
}

TOcupado::TOcupado(QWidget* botao) : m_botao(botao) {
    if (m_botao) m_botao->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Runs on an exception too. Qt stacks override cursors, so each one set needs exactly one restore,
// which is why copying is forbidden.
TOcupado::~TOcupado() {
    QApplication::restoreOverrideCursor();
    if (m_botao) m_botao->setEnabled(true);
}
