#include "boletos/ModuloBoletoCBR.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/RegrasBoleto.h"
#include "checkout/ParcelasVenda.h"
#include "core/data/Dados.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

namespace {
const QString kBoleto = QStringLiteral("Boleto");

bool TemColuna(TDados& d, const char* tabela, const char* coluna) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C"));
    q.Param(QStringLiteral("T")) = QString::fromLatin1(tabela);
    q.Param(QStringLiteral("C")) = QString::fromLatin1(coluna);
    q.Abrir();
    return !q.Vazia();
}

QString MensagemSemBaixaOnline(const QList<int>& titulos) {
    QStringList t;
    for (int c : titulos) t << QString::number(c);
    return QString::fromUtf8("O boleto do(s) título(s) %1 está registrado no banco e a baixa online não está disponível nesta "
                             "versão: baixe a cobrança no banco antes.")
        .arg(t.join(QStringLiteral(", ")));
}

TDados& Dados() {
    TDados* d = TDados::Atual();
    if (!d) throw Excecao(QString::fromUtf8("O módulo de boleto não tem banco de dados aberto."));
    return *d;
}
}  // namespace

QList<int> TitulosComBoletoVivo(TDados& d, const QString& coluna, int chave) {
    // `coluna` is one of this module's own names, never typed by a user.
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, REGISTRO_STATUS FROM CRECEBER WHERE %1 = :K AND TIPO = 'B' ORDER BY CODIGO")
                               .arg(coluna));
    q.Param(QStringLiteral("K")) = chave;
    q.Abrir();
    QList<int> vivos;
    for (; !q.Eof(); q.Proximo())
        if (regras_boleto::BoletoVivoNoBanco(q.Campo(1).ComoTexto())) vivos << q.Campo(0).ComoInteiro();
    return vivos;
}

QString ParcelasDaOSEmRemessa(TDados& d, int os) {
    if (!TemColuna(d, "CRECEBER", "FK_OS")) return {};
    TConsulta q(d.Conexao, QStringLiteral("SELECT DOC FROM CRECEBER WHERE FK_OS = :OS AND REMESSA = 'S' "
                                          "AND COALESCE(TRIM(UPPER(REGISTRO_STATUS)), '') <> 'B' ORDER BY CODIGO"));
    q.Param(QStringLiteral("OS")) = os;
    q.Abrir();
    QStringList docs;
    for (; !q.Eof(); q.Proximo()) docs << q.Campo(0).ComoTexto().trimmed();
    return docs.join(QStringLiteral(", "));
}

bool BaixarBoletosOnlineDaVenda(TDados& d, int venda, QString& oMsg) {
    oMsg.clear();
    const QList<int> vivos = TitulosComBoletoVivo(d, QStringLiteral("FK_VENDA"), venda);
    if (vivos.isEmpty()) return true;
    oMsg = MensagemSemBaixaOnline(vivos);
    LogAviso(kBoleto, QStringLiteral("baixa online pedida sem o registro online"), QStringLiteral("venda %1").arg(venda));
    return false;
}

bool TModuloBoletoCBR::GanchoBaixarBoletosDaFaturaNFe(int, const QString&, QString& oMsg, int& oBaixados) {
    // The invoice parcels' boletos are only issued through online registration.
    oMsg.clear();
    oBaixados = 0;
    return true;
}

bool TModuloBoletoCBR::GanchoBaixarBoletosDaOS(int os, QString& oMsg, QString& oEmRemessa) {
    oMsg.clear();
    oEmRemessa.clear();
    TDados& d = Dados();
    if (TemColuna(d, "CRECEBER", "FK_OS")) {
        const QList<int> vivos = TitulosComBoletoVivo(d, QStringLiteral("FK_OS"), os);
        if (!vivos.isEmpty()) {
            oMsg = MensagemSemBaixaOnline(vivos);
            return false;
        }
    }
    oEmRemessa = ParcelasDaOSEmRemessa(d, os);
    return true;
}

bool TModuloBoletoCBR::GanchoRegistroOnlineAtivo() { return RegistroOnlineAtivo(Dados()); }

bool TModuloBoletoCBR::GanchoBaixarBoletoDoTitulo(int titulo, const QString& modulo, const QString&, QString& oMsg) {
    oMsg.clear();
    const QList<int> vivos = TitulosComBoletoVivo(Dados(), QStringLiteral("CODIGO"), titulo);
    if (vivos.isEmpty()) return true;
    oMsg = MensagemSemBaixaOnline(vivos);
    LogAviso(kBoleto, QStringLiteral("baixa online pedida sem o registro online"), modulo + QStringLiteral(" titulo %1").arg(titulo));
    return false;
}

int TModuloBoletoCBR::GanchoRegistrarBoletosNovos(const QList<int>&, QString& oMsg) {
    // Charging by CNAB file: the new boletos go to the bank in the next remittance.
    oMsg.clear();
    return 0;
}

bool TModuloBoletoCBR::EmitirBoletosDosTitulos(const QList<int>& titulos, QString& oMsg, QStringList& oPdfs) {
    oMsg.clear();
    oPdfs.clear();
    try {
        for (const TBoletoEmitido& b : EmitirBoletos(Dados(), titulos, PastaDosBoletos())) oPdfs << b.Pdf;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
    return true;
}

namespace {
// The NF-e invoice's boletos, reached by the NF-e editor through its own seam.
class TBoletosNFeCBR : public IBoletosNFe {
public:
    bool Existe() const override { return true; }
    TBaixa BaixarBoletosDaFaturaNFe(int nota, const QString& documento, int) override { return Baixar(nota, documento); }
    TBaixa BaixarBoletosOnlineDaNFe(int nota, const QString& documento) override { return Baixar(nota, documento); }
    // The invoice parcels' own boletos come with the online registration.
    void GerarBoletosDaFatura(TDados&, int, int) override { EmBreve(); }
    void ImprimirBoletoDaFatura(TDados&, int) override { EmBreve(); }

private:
    static void EmBreve() { Informar(QStringLiteral("Boleto"), QString::fromUtf8("Disponível em breve")); }
    static TBaixa Baixar(int nota, const QString& documento) {
        TBaixa b;
        b.ok = ModuloBoleto().GanchoBaixarBoletosDaFaturaNFe(nota, documento, b.texto, b.quantos);
        return b;
    }
};

// A sale's installment deleted: its boleto written off first.
class TBaixaBoletoParcelaCBR : public IBaixaBoletoParcela {
public:
    bool BaixarBoletoOnlineDoTitulo(TDados&, int titulo, const QString& origem, const QString& documento,
                                    QString& mensagem) override {
        return ModuloBoleto().GanchoBaixarBoletoDoTitulo(titulo, origem, documento, mensagem);
    }
};
}  // namespace

void InstalarBoletos() {
    InstalarModuloBoleto(std::make_unique<TModuloBoletoCBR>());
    DefinirBoletosNFe(std::make_shared<TBoletosNFeCBR>());
    DefinirBaixaBoletoParcela(std::make_shared<TBaixaBoletoParcelaCBR>());
    ServicosVizinhos().GanchoEstornoFinanceiro = [](int venda, QString& mensagem) {
        TDados* d = TDados::Atual();
        return !d || BaixarBoletosOnlineDaVenda(*d, venda, mensagem);
    };
}
