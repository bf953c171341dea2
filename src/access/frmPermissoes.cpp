#include "access/frmPermissoes.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmPermissoes::TfrmPermissoes(QWidget* owner) : QDialog(owner), m_regras(TDados::Atual()->Conexao) {
    setObjectName(QStringLiteral("frmPermissoes"));
    setWindowTitle(QStringLiteral("Controle de Permissões"));
    resize(900, 560);
    auto* caixa = new QHBoxLayout(this);
    usuarios = new QListWidget(this);
    usuarios->setMaximumWidth(220);
    for (const auto& u : m_regras.Usuarios()) {
        auto* item = new QListWidgetItem(u.second, usuarios);
        item->setData(Qt::UserRole, u.first);
    }
    caixa->addWidget(usuarios);
    auto* direita = new QVBoxLayout;
    abasMenu = new QTabBar(this);
    for (const QString& a : m_regras.Abas()) abasMenu->addTab(a);
    direita->addWidget(abasMenu);
    grade = new QTableWidget(0, 5, this);
    grade->setHorizontalHeaderLabels({QStringLiteral("Tela"), QStringLiteral("Ver"), QStringLiteral("Incluir"),
                                      QStringLiteral("Editar"), QStringLiteral("Excluir")});
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* colunas = new QHBoxLayout;
    colunas->addWidget(new QLabel(QStringLiteral("Marcar ou desmarcar a coluna inteira:"), this));
    const QStringList legendas{QStringLiteral("Ver"), QStringLiteral("Incluir"), QStringLiteral("Editar"), QStringLiteral("Excluir")};
    for (int i = 0; i < legendas.size(); ++i) {
        auto* caixa = new QCheckBox(legendas[i], this);
        caixa->setObjectName(QStringLiteral("chk") + legendas[i]);
        caixa->setToolTip(QStringLiteral("Marca ou desmarca %1 em todas as telas listadas").arg(legendas[i]));
        const QString coluna = TPermissoes::Colunas()[i];
        connect(caixa, &QCheckBox::clicked, this, [this, coluna](bool marcar) {
            if (m_regras.Usuario() == 0) return;
            m_regras.MarcarColuna(coluna, marcar, abasMenu->currentIndex());
            Mostrar();
        });
        colunas->addWidget(caixa);
    }
    colunas->addStretch();
    direita->addLayout(colunas);
    direita->addWidget(grade);
    auto* reiniciar = new TBotaoBS(this);
    reiniciar->SetCaption(QStringLiteral("Aplicar e Reiniciar"));
    reiniciar->SetHint(QStringLiteral("As permissões novas passam a valer quando o sistema reabre"));
    reiniciar->setFixedSize(180, 36);
    direita->addWidget(reiniciar, 0, Qt::AlignRight);
    caixa->addLayout(direita);

    connect(usuarios, &QListWidget::currentRowChanged, this, [this](int l) {
        if (l < 0) return;
        m_regras.Carregar(usuarios->item(l)->data(Qt::UserRole).toInt());
        Mostrar();
    });
    connect(abasMenu, &QTabBar::currentChanged, this, [this](int) { Mostrar(); });
    connect(grade, &QTableWidget::cellClicked, this, [this](int l, int c) {
        if (c < 1) return;
        m_regras.Alternar(grade->item(l, 0)->data(Qt::UserRole).toInt(), TPermissoes::Colunas()[c - 1]);
        Mostrar();
    });
    connect(reiniciar, &TBotaoBS::clicked, this, [this] {
        if (!Confirmar(QStringLiteral("Reiniciar o sistema"), QStringLiteral("As novas permissões só passam a valer depois que o sistema reabre."),
                       {}, {}, QStringLiteral("Reiniciar agora"), QStringLiteral("Depois")))
            return;
        TDados::Atual()->vFechaPrograma = true;
        accept();
        QCoreApplication::exit(0);
    });
    if (usuarios->count() > 0) usuarios->setCurrentRow(0);
}

void TfrmPermissoes::Mostrar() {
    const QList<TLinhaPermissao> linhas = m_regras.Linhas(abasMenu->currentIndex());
    grade->setRowCount(linhas.size());
    // Leaving the permissions window (Esc) is the dialog's own reject.
    for (int l = 0; l < linhas.size(); ++l) {
        auto* nome = new QTableWidgetItem(linhas[l].nome);
        nome->setData(Qt::UserRole, linhas[l].tela);
        grade->setItem(l, 0, nome);
        const QString flags[] = {linhas[l].visualizar, linhas[l].incluir, linhas[l].editar, linhas[l].excluir};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem;
            it->setCheckState(flags[c] == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
            grade->setItem(l, c + 1, it);
        }
    }
}
