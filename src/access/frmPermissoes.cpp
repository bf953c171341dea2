#include "access/frmPermissoes.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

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
    setFont(FonteDoTexto(12));
    resize(960, 620);
    auto* externa = new QVBoxLayout(this);
    externa->setContentsMargins(0, 0, 0, 0);
    externa->setSpacing(0);
    externa->addWidget(CriarCabecalho(this, QStringLiteral("Controle de Permissões"),
                                      QStringLiteral("Escolha o usuário à esquerda e marque o que ele pode ver, incluir, editar e "
                                                     "excluir em cada tela. Vale depois que o sistema reabre.")));
    auto* corpo = new QWidget(this);
    externa->addWidget(corpo, 1);
    auto* caixa = new QHBoxLayout(corpo);
    caixa->setContentsMargins(18, 14, 18, 14);
    caixa->setSpacing(14);
    usuarios = new QListWidget(this);
    usuarios->setObjectName(QStringLiteral("usuarios"));
    usuarios->setFont(FonteDoTexto(13));
    usuarios->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #DEE5E6; border-radius: 6px; padding: 4px; }"
                                           "QListWidget::item { padding: 6px; }"
                                           "QListWidget::item:selected { background: #CFE2FF; color: #212529; }"));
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
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(30);
    grade->setShowGrid(false);
    grade->setAlternatingRowColors(true);
    grade->setSelectionMode(QAbstractItemView::NoSelection);
    grade->setStyleSheet(QStringLiteral("QTableWidget { background: white; alternate-background-color: #F8F9FA; border: 1px solid #DEE5E6;"
                                        " border-radius: 6px; }"
                                        "QHeaderView::section { background: white; border: none; border-bottom: 2px solid #DEE5E6;"
                                        " padding: 6px; font-weight: bold; color: #212529; }"));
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
    caixa->addLayout(direita);
    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    auto* reiniciar = CriarBotaoDaFuncao(rodape, QStringLiteral("Aplicar e Reiniciar"),
                                         QStringLiteral("As permissões novas passam a valer quando o sistema reabre"), {}, fnProcessar);
    reiniciar->setObjectName(QStringLiteral("btnReiniciar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    externa->addWidget(rodape);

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
