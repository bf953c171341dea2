#include "access/frmPermissoes.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Fields of the screens' grid: the name, the four flags, the hidden screen code.
const QStringList kCamposTelas{QStringLiteral("NOME"), QStringLiteral("VISUALIZAR"), QStringLiteral("INCLUIR"),
                               QStringLiteral("EDITAR"), QStringLiteral("EXCLUIR"), QStringLiteral("FKTELA")};
constexpr int kColunaTela = 5;
}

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

    m_modeloUsuarios = new TModeloConsulta(this);
    std::vector<QVariantList> logins;
    for (const auto& u : m_regras.Usuarios()) logins.push_back({u.second, u.first});
    m_modeloUsuarios->Definir({QStringLiteral("LOGIN"), QStringLiteral("CODIGO")}, {}, std::move(logins));
    m_modeloUsuarios->SetSomenteLeitura(true);
    usuarios = new TGradeBS(corpo);
    usuarios->setObjectName(QStringLiteral("usuarios"));
    usuarios->setModel(m_modeloUsuarios);
    usuarios->SetSomenteLeitura(true);
    usuarios->SetIndicador(false);
    usuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    usuarios->Coluna(0)->SetTitulo(QStringLiteral("Usuários"));
    usuarios->Coluna(1)->SetVisivel(false);
    usuarios->setFixedWidth(220);
    caixa->addWidget(usuarios);

    auto* direita = new QVBoxLayout;
    abasMenu = new TAbasBS(corpo);
    abasMenu->setObjectName(QStringLiteral("abasMenu"));
    abasMenu->SetEstilo(eaSublinha);
    abasMenu->SetItens(m_regras.Abas());
    abasMenu->setFixedHeight(36);
    direita->addWidget(abasMenu);

    // The column boxes sit over their grid columns (placed by ArrumarCaixas).
    auto* linhaCaixas = new QHBoxLayout;
    linhaCaixas->addWidget(new QLabel(QStringLiteral("Marcar ou desmarcar a coluna inteira:"), corpo));
    m_faixaCaixas = new QWidget(corpo);
    m_faixaCaixas->setFixedHeight(28);
    linhaCaixas->addWidget(m_faixaCaixas, 1);
    direita->addLayout(linhaCaixas);
    const QStringList legendas{QStringLiteral("Ver"), QStringLiteral("Incluir"), QStringLiteral("Editar"), QStringLiteral("Excluir")};
    for (int i = 0; i < legendas.size(); ++i) {
        auto* c = new QCheckBox(legendas[i], m_faixaCaixas);
        c->setObjectName(QStringLiteral("chk") + legendas[i]);
        c->setToolTip(QStringLiteral("Marca ou desmarca %1 em todas as telas listadas").arg(legendas[i]));
        c->adjustSize();
        const QString coluna = TPermissoes::Colunas()[i];
        connect(c, &QCheckBox::clicked, this, [this, coluna](bool marcar) {
            if (m_regras.Usuario() == 0) return;
            m_regras.MarcarColuna(coluna, marcar, abasMenu->Indice());
            Mostrar();
        });
        m_caixas << c;
    }

    m_modeloTelas = new TModeloConsulta(this);
    m_modeloTelas->Definir(kCamposTelas, {}, {});
    grade = new TGradeBS(corpo);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(m_modeloTelas);
    grade->SetIndicador(false);
    grade->SetBotaoIncluir(false);
    grade->SetTextoVazio(QStringLiteral("Escolha um usuário à esquerda"));
    grade->Coluna(0)->SetTitulo(QStringLiteral("Tela"));
    grade->Coluna(0)->SomenteLeitura = true;
    for (int i = 0; i < legendas.size(); ++i) {
        TColunaBS* c = grade->Coluna(i + 1);
        c->SetTitulo(legendas[i]);
        c->Checkbox = true;
        c->SetLargura(84);
        c->AlinhamentoTitulo = Qt::AlignHCenter;
    }
    grade->Coluna(kColunaTela)->SetVisivel(false);
    direita->addWidget(grade, 1);
    caixa->addLayout(direita, 1);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    auto* reiniciar = CriarBotaoDaFuncao(rodape, QStringLiteral("Aplicar e Reiniciar"),
                                         QStringLiteral("As permissões novas passam a valer quando o sistema reabre"), {}, fnProcessar);
    reiniciar->setObjectName(QStringLiteral("btnReiniciar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    externa->addWidget(rodape);

    connect(usuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { EscolherUsuario(atual.row()); });
    connect(abasMenu, &TAbasBS::OnTrocar, this, [this] { Mostrar(); });
    connect(m_modeloTelas, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& de, const QModelIndex&) { MarcouCelula(de); });
    connect(reiniciar, &TBotaoBS::clicked, this, [this] {
        if (!Confirmar(QStringLiteral("Reiniciar o sistema"), QStringLiteral("As novas permissões só passam a valer depois que o sistema reabre."),
                       {}, {}, QStringLiteral("Reiniciar agora"), QStringLiteral("Depois")))
            return;
        TDados::Atual()->vFechaPrograma = true;
        accept();
        QCoreApplication::exit(0);
    });
    grade->horizontalHeader()->installEventFilter(this);
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ArrumarCaixas(); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { ArrumarCaixas(); });
    if (m_modeloUsuarios->rowCount() > 0) usuarios->setCurrentIndex(m_modeloUsuarios->index(0, 0));
}

void TfrmPermissoes::EscolherUsuario(int linha) {
    if (linha < 0 || linha >= m_modeloUsuarios->rowCount()) return;
    if (usuarios->currentIndex().row() != linha) {
        usuarios->setCurrentIndex(m_modeloUsuarios->index(linha, 0));
        return;   // the grid's change comes back here
    }
    m_regras.Carregar(m_modeloUsuarios->Valor(linha, 1).toInt());
    Mostrar();
}

void TfrmPermissoes::Mostrar() {
    std::vector<QVariantList> linhas;
    for (const TLinhaPermissao& l : m_regras.Linhas(abasMenu->Indice()))
        linhas.push_back({l.nome, l.visualizar, l.incluir, l.editar, l.excluir, l.tela});
    m_mostrando = true;
    m_modeloTelas->Definir(kCamposTelas, {}, std::move(linhas));
    m_mostrando = false;
}

// A click on a flag cell toggled it in the grid: the same toggle is written
// at once; a failed write shows the stored flags again.
void TfrmPermissoes::MarcouCelula(const QModelIndex& i) {
    if (m_mostrando || !i.isValid() || i.column() < 1 || i.column() > 4) return;
    try {
        m_regras.Alternar(m_modeloTelas->Valor(i.row(), kColunaTela).toInt(), TPermissoes::Colunas()[i.column() - 1]);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Permissoes"), QStringLiteral("gravar permissao"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        QTimer::singleShot(0, this, [this] { Mostrar(); });
    }
}

void TfrmPermissoes::ArrumarCaixas() {
    for (int i = 0; i < m_caixas.size(); ++i) {
        QCheckBox* c = m_caixas[i];
        const int coluna = i + 1;
        const bool visivel = !grade->isColumnHidden(coluna) && grade->columnWidth(coluna) > 0;
        c->setVisible(visivel);
        if (!visivel) continue;
        const QPoint centro = grade->viewport()->mapTo(
            this, QPoint(grade->columnViewportPosition(coluna) + grade->columnWidth(coluna) / 2, 0));
        c->move(m_faixaCaixas->mapFrom(this, centro).x() - c->width() / 2, (m_faixaCaixas->height() - c->height()) / 2);
    }
}

void TfrmPermissoes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    AjustarColunasElasticas(grade, QStringLiteral("NOME=1"));
    AjustarColunasElasticas(usuarios, QStringLiteral("LOGIN=1"));
    ArrumarCaixas();
}

void TfrmPermissoes::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ArrumarCaixas();
}

bool TfrmPermissoes::eventFilter(QObject* o, QEvent* e) {
    if (o == grade->horizontalHeader() && (e->type() == QEvent::Resize || e->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, this, [this] { ArrumarCaixas(); });
    return QDialog::eventFilter(o, e);
}
