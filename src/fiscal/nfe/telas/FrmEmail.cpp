/*
 * Builds the e-mail form, gathers its contents into one TPedidoEmail and turns the outcome of
 * EnvioEmail::Enviar into a dialog, a focus change or the closing of the window. The attachment
 * list widget is itself the store of the attached paths: adding, removing and sending all work on
 * its items. Whoever opens the window sets the public fields and boxes between construction and
 * exec(), because Enviar reads them only at the moment of sending. PreencherEmailSped is one such
 * filler and takes its texts from two small queries.
 */
#include "fiscal/nfe/telas/FrmEmail.h"

#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// The label belongs to `pai`, so the caller only has to place it in a layout.
QLabel* Rotulo(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(11, true));
    l->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    return l;
}
}  // namespace

TFrmEmail::TFrmEmail(TConexao& conexao, int empresa, QWidget* dono)
    : QDialog(dono), m_conexao(conexao), m_empresa(empresa) {
    setObjectName(QStringLiteral("FrmEmail"));
    setWindowTitle(QStringLiteral("Enviar Email"));
    setFont(FonteDoTexto(12));
    resize(720, 620);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarCabecalho(this, QStringLiteral("Enviar Email"),
                                     QStringLiteral("O documento sai pela conta de e-mail da empresa.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    lc->setSpacing(6);
    lc->addWidget(Rotulo(QStringLiteral("E-mail"), corpo));
    edtEmail = new QLineEdit(corpo);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    lc->addWidget(edtEmail);
    lc->addWidget(Rotulo(QStringLiteral("Assunto"), corpo));
    EdtAssunto = new QLineEdit(corpo);
    EdtAssunto->setObjectName(QStringLiteral("EdtAssunto"));
    lc->addWidget(EdtAssunto);
    lc->addWidget(Rotulo(QStringLiteral("Mensagem"), corpo));
    edtMensagem = new QPlainTextEdit(corpo);
    edtMensagem->setObjectName(QStringLiteral("edtMensagem"));
    lc->addWidget(edtMensagem, 1);
    lc->addWidget(Rotulo(QStringLiteral("Anexos"), corpo));
    LstAnexo = new QListWidget(corpo);
    LstAnexo->setObjectName(QStringLiteral("LstAnexo"));
    LstAnexo->setFixedHeight(90);
    lc->addWidget(LstAnexo);
    pbEnvio = new QProgressBar(corpo);
    // The position reported during a send goes to setValue unchanged, so it has to be on this 0 to
    // 100 scale; QProgressBar ignores a value outside its range.
    pbEnvio->setRange(0, 100);
    pbEnvio->setValue(0);
    pbEnvio->setTextVisible(false);
    pbEnvio->setFixedHeight(6);
    lc->addWidget(pbEnvio);
    lblStatus = new QLabel(corpo);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lc->addWidget(lblStatus);
    layout->addWidget(corpo, 1);

    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    btnEnviar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Enviar"), QStringLiteral("Envia o e-mail"),
                                   [this] { Enviar(); }, fnProcessar);
    btnAdicionar = CriarBotaoDaFuncao(rodape, QStringLiteral("Adicionar anexo"),
                                      QStringLiteral("Escolhe um arquivo para ir junto"), [this] { EscolherAnexo(); }, fnNovo);
    btnRemover = CriarBotaoDaFuncao(rodape, QStringLiteral("Remover"), QStringLiteral("Tira o anexo escolhido"),
                                    [this] { RemoverAnexo(); }, fnExcluir);
    btnFechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha sem enviar"),
                                   [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
    InstalarFocoSublinhado(this);
}

// Only Situacao::Enviado returns true and closes the window, through accept(). The other outcomes
// leave it open with its contents untouched, so the user can correct something and send again.
bool TFrmEmail::Enviar() {
    TPedidoEmail p;
    p.email = edtEmail->text();
    p.assunto = EdtAssunto->text();
    p.mensagem = edtMensagem->toPlainText();
    p.nomeRemetente = vNome;
    p.tipo = vTipo;
    p.tituloAnexo = vTituloAnexo;
    p.anexaArquivo = AnexaArquivo;
    // Each item's text is the file path itself, so the request carries the attachments in the
    // order of the list.
    for (int i = 0; i < LstAnexo->count(); ++i) p.anexos << LstAnexo->item(i)->text();
    p.notaFiscal = eNotaFiscal;
    p.xmlNota = XmlNota;
    p.cte = eCTe;
    p.xmlCTe = XmlCTe;
    btnEnviar->setEnabled(false);
    const TResultadoEmail r = EnvioEmail::Enviar(
        m_conexao, m_empresa, p,
        [this, assunto = p.assunto](const QString& passo, int posicao) {
            setWindowTitle(passo);
            pbEnvio->setValue(posicao);
            lblStatus->setText(QStringLiteral("   ") + assunto);
            // The send holds this thread, so the title, bar and label repaint only through this
            // call. User input stays queued meanwhile, which keeps a click or a second F5 from
            // entering Enviar again in the middle of a send.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        ArquivoCAs);
    btnEnviar->setEnabled(true);
    switch (r.situacao) {
    case TResultadoEmail::Situacao::Falta:
        Avisar(r.titulo, r.texto);
        // `campo` names the box to complete. Whatever is neither "email" nor "assunto" sends the
        // focus to the message.
        if (r.campo == QLatin1String("email")) edtEmail->setFocus();
        else if (r.campo == QLatin1String("assunto")) EdtAssunto->setFocus();
        else edtMensagem->setFocus();
        return false;
    case TResultadoEmail::Situacao::NadaEnviado:
        Avisar(r.titulo, r.texto);
        return false;
    case TResultadoEmail::Situacao::Erro:
        MostrarErro(r.titulo, r.texto);
        return false;
    case TResultadoEmail::Situacao::Enviado:
        InformarSucesso(r.titulo, r.texto);
        accept();
        return true;
    }
    // Reached only if `situacao` holds none of the four values above; that counts as not sent.
    return false;
}

// An empty path is ignored. Nothing is compared with the items already listed, so adding the same
// file twice gives two entries.
void TFrmEmail::AdicionarAnexo(const QString& arquivo) {
    if (!arquivo.isEmpty()) LstAnexo->addItem(arquivo);
}

void TFrmEmail::EscolherAnexo() {
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Adicionar anexo"), PastaDoPrograma::Caminho());
    if (arquivo.isEmpty()) return;
    // An empty name above means the user cancelled and gets no message, while a file that can't be
    // read does. The test covers files picked here; AdicionarAnexo takes a caller's path as given.
    if (!QFileInfo(arquivo).isReadable()) {
        Avisar(QStringLiteral("Falha"), QStringLiteral("Não foi possível selecionar arquivo!"));
        return;
    }
    AdicionarAnexo(arquivo);
}

void TFrmEmail::RemoverAnexo() {
    QListWidgetItem* item = LstAnexo->currentItem();
    if (!item) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Excluir Anexo?")))
        return;
    // takeItem removes the item from the list and hands its ownership to the caller, so the delete
    // is what frees it.
    delete LstAnexo->takeItem(LstAnexo->row(item));
}

// F5 does the same as the send button. Other keys go on to QDialog, whose handling of Escape
// rejects the window as the close button does.
void TFrmEmail::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        Enviar();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {
// Returns the first column of the first row, trimmed, or an empty string when there is no row. The
// SQL must name its parameter :E, the only one filled here.
QString Primeiro(TConexao& conexao, const QString& sql, int empresa) {
    TConsulta q(conexao, sql);
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
}  // namespace

void PreencherEmailSped(TFrmEmail& janela, TConexao& conexao, int empresa, const QDate& hoje) {
    janela.vNome = Primeiro(conexao, QStringLiteral("select FANTASIA from EMPRESA where CODIGO = :E"), empresa);
    janela.vTipo = QStringLiteral("SPED");
    janela.vTituloAnexo = QStringLiteral("SPED");
    janela.eNotaFiscal = false;
    janela.AnexaArquivo = true;
    // With several accountants the lowest CODIGO wins; with none the box is left empty for the
    // user to fill.
    janela.edtEmail->setText(
        Primeiro(conexao, QStringLiteral("select first 1 EMAIL from CONTADOR where FK_EMPRESA = :E order by CODIGO"),
                 empresa)
            .toLower());
    // For 5 March 2024 the subject becomes "SPED GERADO EM 032024", and the message repeats it
    // after "SEGUE EM ANEXO ".
    const QString assunto = QStringLiteral("SPED GERADO EM ") + hoje.toString(QStringLiteral("MMyyyy"));
    janela.EdtAssunto->setText(assunto);
    janela.edtMensagem->setPlainText(QStringLiteral("SEGUE EM ANEXO ") + assunto);
}
