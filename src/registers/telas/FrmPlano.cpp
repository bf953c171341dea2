/*
 * Edits the chart of accounts on top of TFrmListaCadastro, which is handed the list columns and
 * calls back through the overrides here. Preencher loads one account into m_plano and the fields.
 * Salvar copies the fields back into the same m_plano, passes it to GravarPlano and returns its
 * refusal. The combo boxes hold only positions, so each choice is translated through a key list
 * that runs parallel to the visible names.
 */
#include "registers/telas/FrmPlano.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Position matches the items of cbTipo: 0 is CRÉDITO and "C", 1 is DÉBITO and "D". Reordering one
// list without the other would swap the type of every account saved.
const QStringList kChavesDc{QStringLiteral("C"), QStringLiteral("D")};
}

TfrmPlano::TfrmPlano(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmPlano"), QStringLiteral("Plano de Contas"),
                        QString::fromUtf8("As contas de crédito e débito do financeiro e o grupo de cada uma na DRE: "
                                          "localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 90, true, true},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição"), 0, true, false},
                         {QStringLiteral("DC"), QStringLiteral("Tipo"), 80, true, false}},
                        dono) {
    lbCodigo = new QLabel;
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    edContaCompleta = new QLineEdit;
    edContaCompleta->setObjectName(QStringLiteral("edContaCompleta"));
    edContaCompleta->setInputMask(QStringLiteral("#.##.##.##.##.####-#"));
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QString::fromUtf8("CRÉDITO"), QString::fromUtf8("DÉBITO")});
    edNome = new QLineEdit;
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(100);
    cbGrupo = new QComboBox;
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    cbGrupo->addItems(NomesDosGruposDre());
    cbSubgrupo = new QComboBox;
    cbSubgrupo->setObjectName(QStringLiteral("cbSubgrupo"));
    cbSubgrupo->addItems(NomesDosSubgruposDre());
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(0, 1, QStringLiteral("Conta Completa"), edContaCompleta);
    PorCampo(1, 0, QStringLiteral("Tipo"), cbTipo);
    PorCampo(2, 0, QStringLiteral("Nome"), edNome, 2);
    PorCampo(3, 0, QStringLiteral("Grupo na DRE"), cbGrupo);
    PorCampo(3, 1, QStringLiteral("Subgrupo"), cbSubgrupo);
    // The subgroup only splits operating expenses.
    connect(cbGrupo, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool despesa = ChavesDosGruposDre().value(i) == QLatin1String("DOP");
        cbSubgrupo->setEnabled(despesa);
        if (!despesa) cbSubgrupo->setCurrentIndex(0);
    });
    // Runs last, when the fields exist and virtual calls already resolve to this class; inside the
    // base constructor they would not.
    Listar();
}

void TfrmPlano::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaPlano(q, f); }

bool TfrmPlano::Preencher(int codigo) {
    // A code of zero or less starts from a blank record, and lbCodigo then shows a dash instead of
    // a number.
    m_plano = codigo > 0 ? LerPlano(m_dados, codigo) : TPlanoEditado();
    lbCodigo->setText(m_plano.Codigo > 0 ? QString::number(m_plano.Codigo) : QString::fromUtf8("—"));
    edContaCompleta->setText(m_plano.ContaCompleta);
    edContaCompleta->setCursorPosition(0);  // typing starts at the mask's first digit
    const int dc = kChavesDc.indexOf(m_plano.Dc);
    // A letter outside the list gives -1 and falls back to index 1, DÉBITO.
    cbTipo->setCurrentIndex(dc < 0 ? 1 : dc);
    edNome->setText(m_plano.Descricao);
    // The group goes in before the subgroup, because its change handler can put the subgroup back
    // to the first entry. A key missing from either list gives -1, which max turns into the first
    // entry.
    cbGrupo->setCurrentIndex(std::max(0, int(ChavesDosGruposDre().indexOf(m_plano.GrupoDre))));
    cbSubgrupo->setCurrentIndex(std::max(0, int(ChavesDosSubgruposDre().indexOf(m_plano.SubgrupoDre))));
    return true;
}

TRecusa TfrmPlano::Salvar(int& codigo) {
    // Only the typed digits count: an untouched mask is no account code.
    const QString conta = edContaCompleta->text();
    // With nothing typed the mask still yields its separators, ".....-", which hold no digit, so
    // an empty string is stored instead.
    m_plano.ContaCompleta = conta.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? conta : QString();
    m_plano.Dc = kChavesDc.value(cbTipo->currentIndex());
    m_plano.Descricao = edNome->text();
    m_plano.GrupoDre = ChavesDosGruposDre().value(cbGrupo->currentIndex());
    m_plano.SubgrupoDre = ChavesDosSubgruposDre().value(cbSubgrupo->currentIndex());
    const TRecusa r = GravarPlano(m_dados, m_plano);
    // Returns the code held in m_plano after the write, on a refusal too.
    codigo = m_plano.Codigo;
    return r;
}

// Any field other than DESCRICAO sends the cursor to the account code.
void TfrmPlano::Focar(const QString& campo) {
    if (campo == QLatin1String("DESCRICAO")) edNome->setFocus();
    else edContaCompleta->setFocus();
}

void TfrmPlano::Imprimir() { ImprimirLista(QStringLiteral("Plano de Contas")); }
