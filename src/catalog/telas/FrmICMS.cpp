#include "catalog/telas/FrmICMS.h"

#include "catalog/TabelaIcms.h"
#include "core/data/Buscas.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmICMS::TFrmICMS(TDados& dados, const QString& chave, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("FrmICMS"));
    setWindowTitle(QStringLiteral("Tabela de ICMS"));
    setFont(FonteDoTexto(12));
    resize(1100, 560);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Tabela de ICMS"),
                                    QString::fromUtf8("As alíquotas de ICMS de cada UF: localize e altere direto na grade.")));
    auto* area = new QWidget(this);
    auto* l = new QVBoxLayout(area);
    l->setContentsMargins(16, 8, 16, 16);
    l->addWidget(new QLabel(QStringLiteral("F6 | Localizar  <<UF>>"), area));
    edtLoc = new QLineEdit(area);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->installEventFilter(this);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        edtLoc->setText(t.toUpper());
        Listar();
    });
    l->addWidget(edtLoc);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setSortingEnabled(false);
    grade->SetBotaoIncluir(false);
    grade->SetEnterComoTab(true);
    grade->setModel(m_modelo);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { edtLoc->setFocus(); });
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) {
        if (!m_carregando) Gravar(i);
    });
    l->addWidget(grade, 1);
    caixa->addWidget(area, 1);
    try {
        Habilitacoes(m_dados, chave, objectName());
        m_podeEditar = PodeNoBotao(m_dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Produtos"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
    }
    Listar();
    edtLoc->setFocus();
}

void TFrmICMS::Listar() {
    m_carregando = true;
    auto q = ListarTabelaIcms(m_dados, edtLoc->text());
    m_modelo->Carregar(*q);
    m_modelo->SetSomenteLeitura(!m_podeEditar);
    grade->SetSomenteLeitura(!m_podeEditar);
    grade->Coluna(0)->SetTitulo(QStringLiteral("UF>>"));
    grade->Coluna(0)->SomenteLeitura = true;
    for (int i = 1; i < grade->QtdColunas(); ++i) {
        grade->Coluna(i)->SetTitulo(SiglasDasUFs().value(i - 1));
        grade->Coluna(i)->Formato = QStringLiteral(",0.00");
        grade->Coluna(i)->SetLargura(52);
        grade->Coluna(i)->AlinhamentoTitulo = Qt::AlignRight;
    }
    m_carregando = false;
}

void TFrmICMS::Gravar(const QModelIndex& i) {
    if (!m_podeEditar || i.column() < 1) return;
    const QString origem = m_modelo->Valor(i.row(), 0).toString().trimmed();
    const QString uf = SiglasDasUFs().value(i.column() - 1);
    const QVariant v = m_modelo->Valor(i.row(), i.column());
    const std::optional<Decimal> aliquota =
        v.typeId() == QMetaType::QString ? LerValorDigitado(v.toString()) : std::optional<Decimal>(TCampo(QString(), v).ComoDecimal());
    try {
        if (!aliquota) throw Excecao(QString::fromUtf8("A alíquota tem de ser um número."));
        GravarAliquotaIcms(m_dados, origem, uf, *aliquota);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Produtos"), QStringLiteral("aliquota de ICMS"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A alíquota não foi gravada."), {MensagemDaExcecao(e)});
        Listar();
    }
}

void TFrmICMS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F6) {
        edtLoc->setFocus();
        return;
    }
    // The table has one row per state: rows are neither added nor removed.
    if (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete) return;
    QDialog::keyPressEvent(e);
}

bool TFrmICMS::eventFilter(QObject* o, QEvent* e) {
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const int r = grade->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (r >= 0 && r < m_modelo->rowCount()) grade->setCurrentIndex(m_modelo->index(r, 1));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

TFrmTabela::TFrmTabela(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("FrmTabela"));
    setWindowTitle(QString::fromUtf8("Informações de ICMS"));
    resize(760, 560);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Informações de ICMS"),
                                    QString::fromUtf8("A tabela de consulta do ICMS, aberta do cadastro de produtos.")));
    texto = new QPlainTextEdit(TextoInformacoesIcms(), this);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setReadOnly(true);
    caixa->addWidget(texto, 1);
}

void TFrmTabela::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
