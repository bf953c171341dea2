#include "ui/kit/ListaDeClientesBS.h"

#include "core/dialogs/Dialogo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <algorithm>

TListaDeClientesBS::TListaDeClientesBS(QLineEdit* campo, QWidget* janela, TProcura procurar, int altura)
    : QTableWidget(0, 2, janela), m_campo(campo), m_procurar(std::move(procurar)), m_altura(altura) {
    setObjectName(QStringLiteral("lstClientes"));
    setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("CPF/CNPJ")});
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    hide();
    connect(m_campo, &QLineEdit::textEdited, this, &TListaDeClientesBS::Listar);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        if (linha < 0 || linha >= int(m_clientes.size())) return;
        setCurrentCell(linha, 0);
        m_campo->setText(m_clientes[linha].Razao);
        emit Escolheu();
    });
}

void TListaDeClientesBS::Listar(const QString& texto) {
    const QString nome = texto.trimmed().toUpper();
    if (nome.isEmpty() || nome == m_conhecido) return Fechar();
    m_clientes = m_procurar(nome);
    setRowCount(int(m_clientes.size()));
    for (int i = 0; i < int(m_clientes.size()); ++i) {
        setItem(i, 0, new QTableWidgetItem(m_clientes[i].Razao));
        setItem(i, 1, new QTableWidgetItem(m_clientes[i].Cnpj));
    }
    if (!m_clientes.isEmpty()) setCurrentCell(0, 0);
    QWidget* caixa = m_ancora ? m_ancora : m_campo->parentWidget() ? m_campo->parentWidget() : m_campo;
    const QPoint canto = caixa->mapTo(parentWidget(), QPoint(0, caixa->height() + 2));
    const int linhas = std::clamp(int(m_clientes.size()), 1, 8);
    const int altura = m_altura > 0 ? m_altura
                                    : horizontalHeader()->sizeHint().height() + linhas * verticalHeader()->defaultSectionSize() + 4;
    setGeometry(canto.x(), canto.y(), std::max(caixa->width(), 420), altura);
    show();
    raise();
}

void TListaDeClientesBS::Fechar() {
    hide();
    setRowCount(0);
    m_clientes.clear();
}

std::optional<TClienteDaListaBS> TListaDeClientesBS::Escolhido() const {
    const int linha = isVisible() ? currentRow() : -1;
    if (linha < 0 || linha >= int(m_clientes.size())) return std::nullopt;
    return m_clientes[linha];
}

bool TListaDeClientesBS::Tecla(int tecla) {
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
        if (!isVisible() || m_clientes.isEmpty()) return false;
        setCurrentCell(std::clamp(currentRow() + (tecla == Qt::Key_Down ? 1 : -1), 0, int(m_clientes.size()) - 1), 0);
        return true;
    }
    if (tecla == Qt::Key_Escape && isVisible()) {
        Fechar();
        return true;
    }
    return false;
}

bool TListaDeClientesBS::AceitarEnter() {
    if (isVisible() && !Escolhido()) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Escolha o Cliente"));
        return false;
    }
    if (const auto c = Escolhido()) m_campo->setText(c->Razao);
    return true;
}
