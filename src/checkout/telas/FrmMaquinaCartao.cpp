/*
 * Builds the card machine window on top of the shared list-and-edit screen, adding its columns,
 * its input fields and a tick box per card brand. One record, m_maquina, is the shared state:
 * Preencher loads it and copies it to the fields, and Salvar copies the fields back into that same
 * record before it is written. The brand boxes have no data of their own and are tied to the brand
 * table by position alone, so loading and saving both walk the two lists with one index.
 */
#include "checkout/telas/FrmMaquinaCartao.h"

#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

TfrmMaquinaCartao::TfrmMaquinaCartao(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmMaquinaCartao"), QString::fromUtf8("Máquinas de Cartão"),
                        QString::fromUtf8("As máquinas de cartão da loja, a taxa e as bandeiras que cada uma aceita: localize, "
                                          "cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 90, true, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 0, true, false},
                         {QStringLiteral("INSTITUICAO"), QString::fromUtf8("Instituição"), 260, true, false},
                         {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 80, true, false}},
                        dono) {
    btImprimir->hide();  // the machines have no printed list
    edNome = Campo("edNome", 60);
    edCnpj = Campo("edCnpj", 18);
    edTerminal = Campo("edTerminal", 20);
    edInstituicao = Campo("edInstituicao", 60);
    edModelo = Campo("edModelo", 40);
    edSerie = Campo("edSerie", 40);
    edTaxa = Campo("edTaxa", 8, false);
    edObs = Campo("edObs", 255);
    ckAtivo = new QCheckBox(QStringLiteral("Ativo"));
    ckAtivo->setObjectName(QStringLiteral("ckAtivo"));
    PorCampo(0, 0, QStringLiteral("Nome"), edNome, 2);
    PorCampo(1, 0, QStringLiteral("CNPJ Adquirente"), edCnpj);
    PorCampo(1, 1, QStringLiteral("ID Terminal"), edTerminal);
    PorCampo(2, 0, QString::fromUtf8("Instituição (comodato)"), edInstituicao, 2);
    PorCampo(3, 0, QStringLiteral("Modelo"), edModelo);
    PorCampo(3, 1, QString::fromUtf8("Número de série"), edSerie);
    PorCampo(4, 0, QStringLiteral("Taxa (%)"), edTaxa);
    PorCampo(4, 1, QString(), ckAtivo);
    PorCampo(5, 0, QString::fromUtf8("Observações"), edObs, 2);
    // MontarBandeiras also fills chkBandeiras, which Preencher and Salvar loop over, so it has to
    // run while the form is being built.
    PorCampo(6, 0, QString(), MontarBandeiras(), 2);
    // Comes last, once all the fields exist. Virtual calls made from here reach this class's
    // overrides, which they would not from the base constructor.
    Listar();
}

// Text fields are kept in capitals, as the payment's binding shows them.
QLineEdit* TfrmMaquinaCartao::Campo(const char* nome, int tamanho, bool maiusculas) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

QWidget* TfrmMaquinaCartao::MontarBandeiras() {
    auto* grupo = new QGroupBox(QString::fromUtf8("Bandeiras aceitas por esta máquina"));
    grupo->setObjectName(QStringLiteral("gbBandeiras"));
    auto* g = new QGridLayout(grupo);
    const QList<TBandeiraCartao>& bandeiras = BandeirasDeCartao();
    for (int i = 0; i < bandeiras.size(); ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(bandeiras[i].Nome), grupo);
        c->setObjectName(QStringLiteral("chkBandeira%1").arg(i));
        // Four boxes to a row: brand 5 goes to row 1, column 1 (5 / 4 and 5 % 4).
        g->addWidget(c, i / 4, i % 4);
        chkBandeiras << c;
    }
    return grupo;
}

void TfrmMaquinaCartao::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaMaquinas(q, f); }

bool TfrmMaquinaCartao::Preencher(int codigo) {
    // A code of zero or less means a new machine, so a default record replaces whatever was loaded
    // before and nothing carries over from the previous machine.
    m_maquina = codigo > 0 ? LerMaquina(m_dados, codigo) : TMaquinaCartao();
    edNome->setText(m_maquina.Nome);
    edCnpj->setText(m_maquina.CnpjAdquirente);
    edTerminal->setText(m_maquina.IdTerminal);
    edInstituicao->setText(m_maquina.Instituicao);
    edModelo->setText(m_maquina.Modelo);
    edSerie->setText(m_maquina.NroSerie);
    edTaxa->setText(m_maquina.Taxa);
    edObs->setText(m_maquina.Obs);
    ckAtivo->setChecked(m_maquina.Ativo);
    const QList<TBandeiraCartao>& bandeiras = BandeirasDeCartao();
    // Box i stands for entry i of the brand table. Each box is set either way, so ticks left by
    // the previous machine are cleared too.
    for (int i = 0; i < chkBandeiras.size(); ++i)
        chkBandeiras[i]->setChecked(m_maquina.Bandeiras.contains(QLatin1String(bandeiras[i].Codigo)));
    return true;
}

TRecusa TfrmMaquinaCartao::Salvar(int& codigo) {
    // Writes over the record Preencher left in m_maquina, so whatever has no field here, such as
    // Codigo, goes into the save as it was loaded.
    m_maquina.Nome = edNome->text();
    m_maquina.CnpjAdquirente = edCnpj->text();
    m_maquina.IdTerminal = edTerminal->text();
    m_maquina.Instituicao = edInstituicao->text();
    m_maquina.Modelo = edModelo->text();
    m_maquina.NroSerie = edSerie->text();
    m_maquina.Taxa = edTaxa->text();
    m_maquina.Obs = edObs->text();
    m_maquina.Ativo = ckAtivo->isChecked();
    // Emptied first because the loop below appends; without this, each save would add the ticked
    // brands to those already loaded.
    m_maquina.Bandeiras.clear();
    const QList<TBandeiraCartao>& bandeiras = BandeirasDeCartao();
    for (int i = 0; i < chkBandeiras.size(); ++i)
        if (chkBandeiras[i]->isChecked()) m_maquina.Bandeiras << QLatin1String(bandeiras[i].Codigo);
    const TRecusa r = GravarMaquina(m_dados, m_maquina);
    // Read after the write and handed back whether or not the save was refused; the caller tells
    // the two apart by the returned refusal.
    codigo = m_maquina.Codigo;
    return r;
}

void TfrmMaquinaCartao::Focar(const QString& campo) {
    // Takes the column name of the field to correct; a name without a branch of its own falls back
    // to the name field.
    if (campo == QLatin1String("TAXA")) edTaxa->setFocus();
    else if (campo == QLatin1String("CNPJ_ADQUIRENTE")) edCnpj->setFocus();
    else edNome->setFocus();
}
