/*
 * Turns a company's VENDAS_PARAMETROS row into the settings that sign, send and file NF-e and
 * NFC-e. Small readers fetch columns by name and tolerate missing ones; the set-up functions open
 * the row, let one shared routine fill what they have in common, and then add their own folders
 * and flags. In local mode the folders are replaced by ones that don't need the server. The result
 * feeds the certificate opener and the web service client, while the certificate settings can also
 * be read alone.
 */
#include "fiscal/nfe/ConfiguracaoNFe.h"

#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/watch/SentinelaConexao.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "schema/localcopy/ModoLocal.h"

#include <QFile>
#include <QVariant>

namespace ConfiguracaoNFe {
namespace {
const QString kFiscal = QStringLiteral("Fiscal");

// Looks the column up by name, in any case, and gives an empty text when the row doesn't have it.
// A database without a newer column therefore works with the default, but a misspelt name here
// raises no error either.
QString Texto(const TConsulta& q, const char* campo) {
    for (const QString& n : q.NomesDosCampos())
        if (n.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) return q.Campo(n).ComoTexto().trimmed();
    return {};
}
// Blank, missing and every value other than S or s mean no.
bool Sim(const TConsulta& q, const char* campo) { return Texto(q, campo).toUpper() == QLatin1String("S"); }
// The default covers a missing, blank or non-numeric value. A stored "0" is a number and stays 0.
int Inteiro(const TConsulta& q, const char* campo, int padrao = 0) {
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : padrao;
}
// The column's name goes to LerSegredo along with the protected text, so renaming a column affects
// how its value is opened. An empty value is returned as it is and isn't treated as a secret.
QString Segredo(const TConsulta& q, const char* campo) {
    const QString v = Texto(q, campo);
    return v.isEmpty() ? v : LerSegredo(v, QString::fromLatin1(campo));
}

// Leaves the query open on the row for the readers above, so q must outlive their use. Selecting
// every column is what lets them cope with a column that isn't there.
bool AbrirParametros(TConexao& c, int empresa, TConsulta& q) {
    q.DefinirSQL(QStringLiteral("select * from VENDAS_PARAMETROS where EMPRESA = :ID"));
    q.Param(QStringLiteral("ID")).ComoInteiro(empresa);
    q.Abrir();
    return !q.Vazia();
}

// A failure here is logged and gives an empty CNPJ, so the certificate settings can still be built
// from the serial number, the file and the password.
QString CNPJDaEmpresa(TConexao& c, int empresa) {
    if (empresa <= 0) return {};
    try {
        TConsulta q(c, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :C"));
        q.Param(QStringLiteral("C")).ComoInteiro(empresa);
        q.Abrir();
        return q.Vazia() ? QString() : CertificadoLocal::NormalizarCNPJ(q.Campo(0).ComoTexto());
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("certificado: CNPJ da empresa"), MensagemDaExcecao(e));
        return {};
    }
}

TConfigCertificado ConfigCertificado(TConexao& c, int empresa, const TConsulta& q) {
    bool ok = false;
    int cryptLib = Texto(q, "CRYPTLIB").toInt(&ok);
    // A value that isn't a number falls back to 3, the same one LerConfigCertificado passes when
    // there is no row.
    if (!ok) cryptLib = 3;
    return CertificadoLocal::MontarConfigCertificado(Texto(q, "NUMEROSERIECERTFICADO"), Texto(q, "CAMINHO_CERTIFICADO"),
                                                     Segredo(q, "SENHACERTIFICADO"), CNPJDaEmpresa(c, empresa), cryptLib);
}

// The technical responsible's CSRT, when the company says it sends one and
// the table has a row (the first); otherwise nothing changes.
void ResponsavelTecnico(TConexao& c, int empresa, TConfiguracaoNFe& r) {
    TConsulta e(c, QStringLiteral("select RESPONSAVEL_TECNICO from EMPRESA where CODIGO = :C"));
    e.Param(QStringLiteral("C")).ComoInteiro(empresa);
    e.Abrir();
    // Leaving here keeps IdCSRT at 0 and CSRT empty, which stands for a company that doesn't send
    // them.
    if (e.Vazia() || e.Campo(0).ComoTexto().trimmed().toUpper() != QLatin1String("S")) return;
    TConsulta q(c, QStringLiteral("select first 1 IDCSRT, CSRT from RESPONSAVEL_TECNICO order by CODIGO"));
    q.Abrir();
    if (q.Vazia()) return;
    r.IdCSRT = Inteiro(q, "IDCSRT");
    r.CSRT = Segredo(q, "CSRT");
}

// What the three set-ups share: general, web services and certificate.
void Comum(TConexao& c, int empresa, const TConsulta& q, TConfiguracaoNFe& r) {
    r.FormatoAlerta = Texto(q, "FORMATOALERTA");
    r.VersaoDF = Inteiro(q, "VERSAONFE", 3);
    r.UF = Texto(q, "UF").toUpper();
    // A missing column is handed on as a null value, which AmbienteDoParametro refuses. The
    // environment gets no silent default, since a wrong guess would issue real notes as tests or
    // tests as real notes.
    const int col = q.NomesDosCampos().indexOf(QStringLiteral("AMBIENTE"));
    r.tpAmb = AmbienteDoParametro(col >= 0 ? q.Campo(col).Valor() : QVariant());
    r.SSLTipo = Inteiro(q, "SSL_TIPO");
    r.Visualizar = Sim(q, "VISUALIZAR");
    r.SalvarSOAP = Sim(q, "SALVARSOAP");
    r.AjustaAguardaConsultaRet = Sim(q, "AJUSTARAUTO");
    r.AdicionarLiteral = Sim(q, "LITERAL");
    // The blank test comes first because Inteiro would turn a blank into 0 and overwrite the -1
    // that keeps the default. A stored 0 is taken as a real setting.
    if (!Texto(q, "AGUARDAR").isEmpty()) r.AguardarConsultaRetMs = MilissegundosDeEspera(Inteiro(q, "AGUARDAR"));
    if (!Texto(q, "TENTATIVAS").isEmpty()) r.Tentativas = Inteiro(q, "TENTATIVAS");
    if (!Texto(q, "INTERVALO").isEmpty()) r.IntervaloTentativasMs = MilissegundosDeEspera(Inteiro(q, "INTERVALO"));
    r.Certificado = ConfigCertificado(c, empresa, q);
    // Only a warning: the set-up goes on, and the certificate is looked for when a note has to be
    // signed.
    if (TModoLocal::Ativo() && EstaNaRede(r.Certificado.ArquivoPFX))
        LogAviso(kFiscal, QStringLiteral("certificado na rede sem o servidor"),
                 QStringLiteral("o arquivo ") + r.Certificado.ArquivoPFX +
                     QStringLiteral(" esta numa pasta do servidor: sem ele a nota nao assina. Instale o certificado "
                                    "neste computador, ou ponha o arquivo numa pasta local."));
    ResponsavelTecnico(c, empresa, r);
}

// With the server in use the configured folder is returned unchanged, even when blank; the
// subfolder matters in local mode alone.
QString Local(const QString& pasta, const char* subpasta) {
    return TModoLocal::Ativo() ? TModoLocal::PastaDeXmlSemServidor(pasta, QString::fromLatin1(subpasta)) : pasta;
}
}  // namespace

// The stored values are one below the layout's: "0" returns 1 and "1" returns 2. Null, blank, text
// and other numbers all throw, so nobody issues a note in an environment that wasn't chosen.
int AmbienteDoParametro(const QVariant& valor) {
    bool ok = false;
    const int v = valor.isNull() ? -1 : valor.toString().trimmed().toInt(&ok);
    if (ok && v == 0) return 1;
    if (ok && v == 1) return 2;
    throw Excecao(QStringLiteral("O ambiente da NF-e/NFC-e nas configurações fiscais está com o valor \"%1\", que o "
                                 "sistema não conhece: escolha 0 (produção) ou 1 (homologação) na Central de "
                                 "Configurações.").arg(valor.isNull() ? QString() : valor.toString().trimmed()));
}

// A setting of 5 gives 5000 and one of 1500 stays 1500. The jump is at the limit: 999 is read as
// seconds and gives 999000, 1000 as milliseconds.
int MilissegundosDeEspera(int valor) { return valor < 1000 ? valor * 1000 : valor; }

// Tipo is compared exactly, while Evento may come in any case. A Tipo other than "NFCe" and "NFe"
// keeps model 55 and leaves the note folders empty, with just the schema folder filled.
TConfiguracaoNFe ConfiguraNFe(TConexao& conexao, int empresa, const QString& Tipo, const QString& Evento) {
    TConsulta q(conexao);
    if (!AbrirParametros(conexao, empresa, q))
        throw Excecao(QStringLiteral("Configure os parâmetros para emissão do NFe/NFCe!"));
    TConfiguracaoNFe r;
    r.Tipo = Tipo;
    r.ExibirErroSchema = true;
    r.CamposFatObrigatorios = false;
    // An NF-e keeps the struct's model 55 and needs no CSC, which belongs to the QR code of the
    // NFC-e.
    if (Tipo == QLatin1String("NFCe")) {
        r.Modelo = 65;
        r.VersaoQRCode = Inteiro(q, "VERSAOQRCODE", 2);
        r.IdCSC = Texto(q, "IDTOKEN");
        r.CSC = Segredo(q, "TOKEN");
    }
    Comum(conexao, empresa, q, r);
    r.ProxyHost = Texto(q, "PROXY_HOST");
    r.ProxyPorta = Texto(q, "PROXY_PORTA");
    r.ProxyUsuario = Texto(q, "PROXY_USUARIO");
    r.ProxySenha = Segredo(q, "PROXY_SENHA");
    const QString evento = Evento.toUpper();
    if (Tipo == QLatin1String("NFCe")) {
        r.PathSalvar = Local(Texto(q, "PATHSALVAR"), "NFCe/xml");
        r.PathNFe = Local(Texto(q, "PATHNFE"), "NFCe/enviadas");
        r.PathInu = Local(Texto(q, "PATHINUTI"), "NFCe/Inutilizacao");
        r.PathEvento = Local(Texto(q, evento == QLatin1String("CANCELAMENTO") ? "PATHCAN" : "PATHEVENTO"), "NFCe/Evento");
    } else if (Tipo == QLatin1String("NFe")) {
        r.PathSalvar = Local(Texto(q, "PATHSALVARNFE"), "NFE/Xml");
        r.PathNFe = Local(Texto(q, "PATHENVIADA_NFE"), "NFE/enviadas");
        r.PathInu = Local(Texto(q, "PATHINUTI_NFE"), "NFE/Inutilizacao");
        // Cancellation and correction letter have folders of their own for NF-e; the rest share
        // the general event folder. NFC-e tells just the cancellation apart.
        const char* ev = evento == QLatin1String("CANCELAMENTO") ? "PATHCAN_NFE"
                         : evento == QLatin1String("CCE")        ? "PATHCCE_NFE"
                                                                 : "PATHEVENTO_NFE";
        r.PathEvento = Local(Texto(q, ev), "NFE/Evento");
    }
    r.PathSchemas = Local(Texto(q, "PATHSCHEMAS"), "Schemas/NFe");
    return r;
}

namespace {
// Returns false for the missing row alone. A bad AMBIENTE or an unreadable value still throws out
// of Comum, so callers need to expect both. Without a row, r keeps what it held.
bool EditorOuConsole(TConexao& conexao, int empresa, TConfiguracaoNFe& r, QString& aviso, const QString& semLinha) {
    TConsulta q(conexao);
    if (!AbrirParametros(conexao, empresa, q)) {
        aviso = semLinha;
        return false;
    }
    // Starts from a fresh struct, so nothing from an earlier load, such as another company's CSRT,
    // survives in the caller's variable.
    r = TConfiguracaoNFe{};
    r.Tipo = QStringLiteral("NFe");
    r.ExibirErroSchema = Sim(q, "VISUALIZAERROSCHEMA");
    Comum(conexao, empresa, q, r);
    // Comum must have run already, since it sets tpAmb. The flag comes out true in homologation,
    // and the console turns it off again for itself.
    r.CamposFatObrigatorios = r.tpAmb == 2;
    r.PathSalvar = Local(Texto(q, "PATHSALVARNFE"), "NFE/Xml");
    r.PathSchemas = Local(Texto(q, "PATHSCHEMAS_NFE"), "Schemas/NFe");
    r.PathNFe = Local(Texto(q, "PATHENVIADA_NFE"), "NFE/enviadas");
    r.PathInu = Local(Texto(q, "PATHINUTI_NFE"), "NFE/Inutilizacao");
    r.PathEvento = Local(Texto(q, "PATHEVENTO_NFE"), "NFE/Evento");
    return true;
}
}  // namespace

bool ConfigurarEditorNFe(TConexao& conexao, int empresa, TConfiguracaoNFe& saida, QString& aviso) {
    return EditorOuConsole(conexao, empresa, saida, aviso, QStringLiteral("Configure os parametros para emissão do NF-e!"));
}

bool ConfigurarConsoleNFe(TConexao& conexao, int empresa, TConfiguracaoNFe& saida, QString& aviso) {
    const bool ok =
        EditorOuConsole(conexao, empresa, saida, aviso, QStringLiteral("Configure os parametros para emissão do NFCe!"));
    if (ok) saida.CamposFatObrigatorios = false;
    return ok;
}

// Doesn't go through Comum, so the certificate can be read even when AMBIENTE holds a value the
// full set-up would refuse.
TConfigCertificado LerConfigCertificado(TConexao& conexao, int empresa) {
    TConsulta q(conexao);
    if (!AbrirParametros(conexao, empresa, q)) return CertificadoLocal::MontarConfigCertificado({}, {}, {}, {}, 3);
    return ConfigCertificado(conexao, empresa, q);
}

void InstalarLeitorDoTerminal(TDados& dados) {
    // The reader keeps a reference to dados, which must live as long as the reader can be called.
    // It reads the settings afresh on each call, so it follows a change of company.
    TSentinelaConexao::DefinirLeitorCertificado([&dados](QDateTime& vencimento, QString& origem) {
        // Before login or without a connection there is nothing to read, and false is returned
        // without touching the database.
        if (dados.idEmpresa <= 0 || !dados.Conexao.Conectado()) return false;
        return CertificadoLocal::LerCertificadoDoTerminal(LerConfigCertificado(dados.Conexao, dados.idEmpresa),
                                                          vencimento, origem);
    });
}

std::shared_ptr<TCertificadoA1> AbrirCertificado(const TConfiguracaoNFe& c, const QString& pastaCertificados) {
    // Resolved once a minute per settings; what needs attention is logged there.
    const TCertificadoDoComputador d = CertificadoLocal::ResolverCertificadoDoComputador(c.Certificado, pastaCertificados);
    if (d.Origem == TOrigemCertificado::ocNenhum)
        throw ErroAssinatura(CertificadoLocal::DescreverCertificadoDoComputador(c.Certificado, d));
    std::shared_ptr<TCertificadoA1> certificado = TCertificadoA1::Abrir(d.ArquivoPFX, c.Certificado.Senha);
    // Runs after the file has been opened with its password, because the expiry date comes from
    // the loaded certificate.
    CertificadoLocal::RegistrarCertificadoCarregado(d, certificado->Vencimento());
    return certificado;
}

QString PastaDeRaizes() { return PastaDoPrograma::Arquivo(QStringLiteral("Certificados/Raizes")); }

// The installation's folder is filled in first, so a computer without a certificate still gets
// those roots.
TRaizesConfiaveis RaizesDaEmpresa(TConexao& conexao, int empresa, const QString& pastaCertificados) {
    TRaizesConfiaveis r;
    r.pasta = PastaDeRaizes();
    const TConfigCertificado config = LerConfigCertificado(conexao, empresa);
    const TCertificadoDoComputador d = CertificadoLocal::ResolverCertificadoDoComputador(config, pastaCertificados);
    if (d.Origem == TOrigemCertificado::ocNenhum) return r;
    QFile f(d.ArquivoPFX);
    // Files over 1 MiB (1,048,576 bytes) are left out rather than read into memory. A missing file
    // reports size 0 and is stopped by open. The password is set together with the bytes, so the
    // two are either both present or both empty.
    if (f.size() <= 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
        r.pfx = f.readAll();
        r.senha = config.Senha;
    }
    return r;
}

// Copies values without a query. The model goes as text, "55" or "65", and arquivoCAs keeps its
// default for the caller to set.
TConfigClienteSefaz ConfigDoCliente(const TConfiguracaoNFe& c) {
    TConfigClienteSefaz r;
    r.uf = c.UF;
    r.modelo = QString::number(c.Modelo);
    r.tpAmb = c.tpAmb;
    r.proxyHost = c.ProxyHost;
    r.proxyPorta = c.ProxyPorta;
    r.proxyUsuario = c.ProxyUsuario;
    r.proxySenha = c.ProxySenha;
    return r;
}
}  // namespace ConfiguracaoNFe
