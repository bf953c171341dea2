// TDmNFSe: the provider set-up for the current company, the provider
// questions, the diagnosis of a configuration and the saving of XML files.
#include "services/nfse/DmNFSe.h"

#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kAutomatico = QStringLiteral("AUTOMATICO (pelo municipio)");

// Subfolders are appended with their own "/", so "/dados/NFSe//" becomes "/dados/NFSe" here. A
// path of a single character is left alone, which keeps the root "/" from turning into an empty
// path.
QString SemBarraFinal(QString p) {
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))) p.chop(1);
    return p;
}
}  // namespace

// A catalogue set on the module takes precedence over the program's standard one. Every lookup
// goes through here, so the checks and the set-up agree on the same list.
const TCatalogoProvedoresNFSe& TDmNFSe::Catalogo() const {
    return m_catalogo ? *m_catalogo : TCatalogoProvedoresNFSe::Padrao();
}

QString TDmNFSe::RaizNFSePadrao() { return PastaDoPrograma::Arquivo(QStringLiteral("NFSe")); }
QString TDmNFSe::PastaSchemasPadrao() { return PastaDoPrograma::Arquivo(QStringLiteral("Schemas/NFSe")); }

// Without PATH_NFSE in the parameters, the notes go to the NFSe folder of the program.
QString TDmNFSe::RaizNFSe() {
    const QString raiz = SemBarraFinal(LerCampoParametros(QStringLiteral("PATH_NFSE")));
    return raiz.isEmpty() ? RaizNFSePadrao() : raiz;
}

// An empty result means the choice is accepted. An empty choice (automatic) and the national
// issuer pass for any city; another name passes only when it is the provider the catalogue ties to
// the city, ignoring case. A null aDaCidade means the city has no municipal provider, so any
// municipal name is then refused.
QString TDmNFSe::MensagemProvedorRecusado(const QString& aEscolhido, const TProvedorNFSe* aDaCidade, const QString& aCidade,
                                          const QString& aUF) const {
    const QString escolhido = aEscolhido.trimmed();
    if (escolhido.isEmpty() || escolhido.compare(ProvedoresNFSe::PadraoNacional, Qt::CaseInsensitive) == 0) return {};
    if (aDaCidade && aDaCidade->nome.compare(escolhido, Qt::CaseInsensitive) == 0) return {};
    // The three values go in through one arg call, which replaces them in a single pass; a "%1"
    // inside a city name would not be expanded again.
    QString m = QStringLiteral("O provedor %1, escolhido na Config. NFS-e, não vale para %2/%3: ")
                    .arg(escolhido, aCidade.trimmed(), aUF.trimmed());
    m += aDaCidade ? QStringLiteral("o catálogo do programa liga essa cidade ao provedor %1.").arg(aDaCidade->nome)
                   : QStringLiteral("o catálogo do programa não liga essa cidade a provedor municipal nenhum.");
    m += QStringLiteral("\r\n\r\nO endereço, a versão e os parâmetros do envio de cada cidade vêm do catálogo do programa "
                        "e não mudam só com o nome do provedor.\r\n\r\n");
    m += aDaCidade ? QStringLiteral("Deixe o provedor em AUTOMÁTICO. Se a prefeitura aderiu ao Emissor Nacional, escolha "
                                    "PadraoNacional. Se ela trocou de provedor, fale com o suporte.")
                   : QStringLiteral("Se a prefeitura aderiu ao Emissor Nacional, escolha PadraoNacional. Se não aderiu, "
                                    "fale com o suporte.");
    return m;
}

// Builds the configuration in a local and stores it only after the last check. Each refusal
// returns false with the reason in oMsg and leaves m_config empty, so NomeProvedor then answers an
// empty name and SalvarXmlNFSe writes nothing.
bool TDmNFSe::ConfigurarEmpresa(QString& oMsg) {
    oMsg.clear();
    m_config = {};
    // The issuer object is dropped along with the configuration, so it does not outlive the set-up
    // it belonged to, even when the new one fails.
    m_emissor.reset();
    const QString cidade = LerCampoEmpresa(QStringLiteral("CIDADE"));
    const QString uf = LerCampoEmpresa(QStringLiteral("UF"));
    const int ibge = BuscaCodigoIbge(d.Conexao, cidade, uf);
    if (ibge <= 0) {
        oMsg = QStringLiteral("Municipio da empresa (\"%1\") nao encontrado na tabela IBGE. Confira o cadastro da empresa.")
                   .arg(cidade);
        return false;
    }
    const QString escolhido = LerCampoEmpresa(QStringLiteral("NFSE_PROVEDOR"));
    // Checked before the city rule, so that a name missing from the catalogue gets its own message
    // instead of one about the city.
    if (!escolhido.isEmpty() && !Catalogo().Provedor(escolhido)) {
        oMsg = QStringLiteral("Provedor \"%1\" configurado na empresa nao existe no catalogo de provedores do programa. "
                              "Reabra a Config. NFS-e e selecione de novo.")
                   .arg(escolhido);
        return false;
    }
    const bool nacional = escolhido.compare(ProvedoresNFSe::PadraoNacional, Qt::CaseInsensitive) == 0;
    const TProvedorNFSe* daCidade = Catalogo().ProvedorDoMunicipio(ibge);
    if (!daCidade && !escolhido.isEmpty() && !nacional)
        LogAviso(kArea, QStringLiteral("municipio sem provedor municipal no catalogo"),
                 QStringLiteral("%1 | sem provedor no catalogo").arg(ibge));
    const QString recusa = MensagemProvedorRecusado(escolhido, daCidade, cidade, uf);
    if (!recusa.isEmpty()) {
        oMsg = recusa;
        LogAviso(kArea, QStringLiteral("provedor escolhido recusado"),
                 QStringLiteral("%1 | %2 (IBGE %3) ligado a %4")
                     .arg(escolhido, cidade, QString::number(ibge), daCidade ? daCidade->nome : QString()));
        return false;
    }
    // After the refusal test the choice is empty, national or the city's own provider, so daCidade
    // serves both the first and the last case. With the city tied to ISSNet, an empty choice gives
    // ISSNet and PadraoNacional gives the national issuer.
    const TProvedorNFSe* provedor = nacional ? Catalogo().Provedor(ProvedoresNFSe::PadraoNacional) : daCidade;
    // Reached with null when the choice is automatic and the catalogue ties no provider to the
    // city.
    if (!provedor) {
        oMsg = QStringLiteral("O municipio %1 (IBGE %2) nao tem provedor de NFS-e mapeado. Verifique com o suporte.")
                   .arg(cidade)
                   .arg(ibge);
        return false;
    }
    const QString im = LerCampoEmpresa(QStringLiteral("IM"));
    // The municipal registration is required unless the provider uses the national layout, the
    // municipal ones of that layout included.
    if (im.isEmpty() && !provedor->layoutNacional) {
        oMsg = QStringLiteral("Informe a Inscricao Municipal (IM) no cadastro da empresa antes de emitir NFS-e.");
        return false;
    }
    TConfiguracaoNFSe c;
    // Only the pointer is kept, so the catalogue entry has to stay alive and in place for as long
    // as m_config is used.
    c.provedor = provedor;
    c.ibge = ibge;
    // Letters are kept because a CNPJ may be alphanumeric. The punctuation goes, which also lets
    // PastaDoDia use the value as a folder name.
    c.cnpj = SoAlfanumericoMaiusculo(LerCampoEmpresa(QStringLiteral("CNPJ")));
    c.im = im;
    c.razao = LerCampoEmpresa(QStringLiteral("RAZAO"));
    c.usuario = LerCampoEmpresa(QStringLiteral("NFSE_WS_USER"));
    // The four secrets are kept enciphered; an unreadable one counts as empty (logged by the reader).
    const auto segredo = [&](const char* coluna) {
        const QString nome = QLatin1String(coluna);
        return LerSegredoOuVazio(LerCampoEmpresa(nome), QStringLiteral("EMPRESA.") + nome, kArea);
    };
    c.senha = segredo("NFSE_WS_SENHA");
    c.chave = segredo("NFSE_WS_CHAVE");
    c.frase = segredo("NFSE_WS_FRASE");
    c.chaveAut = segredo("NFSE_WS_CHAVE_AUT");
    bool ok = false;
    const int ambiente = LerCampoEmpresa(QStringLiteral("NFSE_AMBIENTE"), QStringLiteral("1")).toInt(&ok);
    // Only a readable 0 selects production. A 1, a 2 or a text that is not a number all lead to
    // the test environment, so a bad value cannot issue real notes.
    c.homologacao = !ok || ambiente != 0;
    c.raiz = RaizNFSe();
    // The three folders fall back to subfolders of the root, so c.raiz has to be set before them:
    // a root of "/dados/NFSe" gives "/dados/NFSe/RPS".
    c.pastaRps = SemBarraFinal(LerCampoParametros(QStringLiteral("PATH_RPS_NFSE"), c.raiz + QStringLiteral("/RPS")));
    c.pastaEnviadas = SemBarraFinal(LerCampoParametros(QStringLiteral("PATH_ENVIADA_NFSE"), c.raiz + QStringLiteral("/Enviadas")));
    c.pastaCanceladas =
        SemBarraFinal(LerCampoParametros(QStringLiteral("PATH_CAN_NFSE"), c.raiz + QStringLiteral("/Canceladas")));
    for (const QString& pasta : {c.raiz, c.pastaRps, c.pastaEnviadas, c.pastaCanceladas}) QDir().mkpath(pasta);
    c.pastaSchemas = LerCampoParametros(QStringLiteral("PATH_SCHEMA_NFSE"));
    // The default schema folder is used only when it exists on disk; otherwise the path stays
    // empty.
    if (c.pastaSchemas.isEmpty() && QDir(PastaSchemasPadrao()).exists()) c.pastaSchemas = PastaSchemasPadrao();
    m_config = c;
    return true;
}

// The first entry is a label for the screen, not a catalogue name. ProvedorEscolhidoValido
// recognises the automatic choice only as an empty text, so the label must not be passed to it as
// a provider.
void TDmNFSe::ListarProvedores(QStringList& aLista) {
    aLista.clear();
    aLista << kAutomatico << Catalogo().Nomes();
}

// Applies the provider rules of ConfigurarEmpresa to a name not yet saved, without touching
// m_config. The city and state are read from the company's stored record.
bool TDmNFSe::ProvedorEscolhidoValido(const QString& aProvedor, QString& oMsg) {
    oMsg.clear();
    const QString nome = aProvedor.trimmed();
    if (nome.isEmpty()) return true;
    if (!Catalogo().Provedor(nome)) {
        oMsg = QStringLiteral("O provedor \"%1\" não existe no catálogo de provedores do programa. Escolha outro na lista.")
                   .arg(aProvedor);
        return false;
    }
    if (nome.compare(ProvedoresNFSe::PadraoNacional, Qt::CaseInsensitive) == 0) return true;
    const QString cidade = LerCampoEmpresa(QStringLiteral("CIDADE"));
    const QString uf = LerCampoEmpresa(QStringLiteral("UF"));
    const int ibge = BuscaCodigoIbge(d.Conexao, cidade, uf);
    // A city without an IBGE code cannot be checked against the catalogue, so the choice is
    // accepted here; ConfigurarEmpresa reports the missing city itself.
    if (ibge < 1) return true;
    const TProvedorNFSe* daCidade = Catalogo().ProvedorDoMunicipio(ibge);
    if (!daCidade)
        LogAviso(kArea, QStringLiteral("municipio sem provedor municipal no catalogo"),
                 QStringLiteral("%1 | sem provedor no catalogo").arg(ibge));
    oMsg = MensagemProvedorRecusado(nome, daCidade, cidade, uf);
    return oMsg.isEmpty();
}

// Empty without a configuration, so the tests below that compare the name answer false instead of
// reading a null provider.
QString TDmNFSe::NomeProvedor() const { return m_config.provedor ? m_config.provedor->nome : QString(); }
bool TDmNFSe::ProvedorEhNacional() const { return NomeProvedor() == ProvedoresNFSe::PadraoNacional; }
bool TDmNFSe::LayoutNacional() const { return m_config.provedor && m_config.provedor->layoutNacional; }
bool TDmNFSe::ProvedorUsaNBS() const { return LayoutNacional() || NomeProvedor() == ProvedoresNFSe::IPM; }
// The national issuer builds the note from the DPS itself; a municipal
// provider of the national layout takes the whole note, values included.
bool TDmNFSe::ProvedorMontaNotaInteira() const { return LayoutNacional() && !ProvedorEhNacional(); }
// ISSNet's national layout (1.01) takes the note only with its IBS/CBS group.
bool TDmNFSe::ProvedorExigeGrupoIBSCBS() const {
    // The name comparison has to come before the version: it is what guarantees that
    // m_config.provedor is not null. ProvedorIPM101 relies on the same order.
    return LayoutNacional() && NomeProvedor() == ProvedoresNFSe::ISSNet && m_config.provedor->versao == QLatin1String("1.01");
}
// ISSNet is treated as ABRASF when its catalogue entry is not of the national layout, so this and
// ProvedorExigeGrupoIBSCBS are never both true.
bool TDmNFSe::ProvedorABRASF() const { return NomeProvedor() == ProvedoresNFSe::ISSNet && !LayoutNacional(); }
bool TDmNFSe::ProvedorIPM101() const {
    return NomeProvedor() == ProvedoresNFSe::IPM && m_config.provedor->versao == QLatin1String("1.01");
}

// Gathers every gap in one message, a line each, instead of stopping at the first. It reads only
// m_config, so ConfigurarEmpresa must have succeeded before; it contacts no webservice.
bool TDmNFSe::DiagnosticarConfig(QString& oMsg) {
    oMsg.clear();
    const TProvedorNFSe* p = m_config.provedor;
    if (!p) {
        oMsg = QStringLiteral("O programa nao montou o provedor desta configuracao.");
        return false;
    }
    const QString fim = QStringLiteral("\r\n");
    if (p->exigeLogin && (m_config.usuario.isEmpty() || m_config.senha.isEmpty()))
        oMsg += QStringLiteral("- Este provedor exige USUARIO e SENHA do webservice (peca na prefeitura).") + fim;
    if (p->exigeChave && m_config.chave.isEmpty()) oMsg += QStringLiteral("- Este provedor exige a CHAVE DE ACESSO.") + fim;
    if (p->exigeFrase && m_config.frase.isEmpty()) oMsg += QStringLiteral("- Este provedor exige a FRASE SECRETA.") + fim;
    if (p->exigeChaveAut && m_config.chaveAut.isEmpty())
        oMsg += QStringLiteral("- Este provedor exige a CHAVE DE AUTORIZACAO.") + fim;
    // A test set-up without a sending address suggests production only when that one has an
    // address; with neither, the line ends without advice.
    if (m_config.homologacao && !p->homologacao.TemEnvio()) {
        oMsg += QStringLiteral("- A cidade nao tem ambiente de HOMOLOGACAO neste provedor");
        if (p->producao.TemEnvio()) oMsg += QStringLiteral(": mude o Ambiente para Producao");
        oMsg += QStringLiteral(".") + fim;
    } else if (!m_config.homologacao && !p->producao.TemEnvio()) {
        oMsg += QStringLiteral("- Nao ha URL de PRODUCAO cadastrada para esta cidade no catalogo do programa.") + fim;
    }
    return oMsg.isEmpty();
}

// One folder per company and month, so companies sharing the same root do not mix their files.
QString TDmNFSe::PastaDoDia(const QString& aPasta, const QDate& aDia) const {
    return aPasta + QLatin1Char('/') + m_config.cnpj + QLatin1Char('/') + aDia.toString(QStringLiteral("yyyyMM"));
}

// Returns the path written, or an empty text on any failure, exceptions included, so a failed save
// does not interrupt the caller. The folder follows today's month, not the note's issue date.
QString TDmNFSe::SalvarXmlNFSe(const QString& aXml, bool aCancelamento, const QString& aNumero, const QString& aRps) {
    if (aXml.trimmed().isEmpty() || m_config.pastaEnviadas.isEmpty()) return {};
    try {
        const QString pasta =
            PastaDoDia(aCancelamento ? m_config.pastaCanceladas : m_config.pastaEnviadas, QDate::currentDate());
        if (!QDir().mkpath(pasta)) return {};
        QString nome = aNumero.trimmed();
        // A note still without a number is named after its RPS: RPS 15 gives "NFSe_RPS_15.xml".
        if (nome.isEmpty()) nome = QStringLiteral("RPS_") + aRps.trimmed();
        // Separators are replaced before the double dots: "../x" becomes "..-x" and then "--x".
        for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')}) nome.replace(c, QLatin1Char('-'));
        // The name comes from the provider's answer: nothing but the file name may come of it.
        nome.replace(QStringLiteral(".."), QStringLiteral("-"));
        const QString caminho =
            pasta + QStringLiteral("/NFSe_") + nome + (aCancelamento ? QStringLiteral("_canc") : QString()) + QStringLiteral(".xml");
        // The bytes must match the encoding declared at the top of the XML, so the declaration is
        // sought in the first 120 characters and Latin-1 is used without it.
        const bool utf8 = aXml.left(120).toUpper().contains(QLatin1String("UTF-8"));
        // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
        // leaves no half-written XML under the final name. An existing file of that name is
        // replaced.
        QSaveFile f(caminho);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(utf8 ? aXml.toUtf8() : aXml.toLatin1());
        if (!f.commit()) return {};
        return caminho;
    } catch (...) {
        return {};
    }
}

// Restores the letters of an alphanumeric CNPJ in the DPS Id, where the builder left only its
// digits. oXml always receives a usable copy of the input; the result is true only when the Id was
// changed.
bool TDmNFSe::CorrigirIdDPS(const QString& aXml, const QString& aCnpj, QString& oXml) {
    oXml = aXml;
    const QString cnpj = SoAlfanumericoMaiusculo(aCnpj);
    QString digitos;
    for (const QChar c : cnpj)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    // Goes on only for 14 characters with at least one letter; a CNPJ of digits alone needs no
    // correction.
    if (cnpj.size() != 14 || digitos.size() == cnpj.size()) return false;
    const qsizetype marca = aXml.indexOf(QLatin1String("Id=\"DPS"));
    if (marca < 0) return false;
    // Skips the four characters Id=" to land on the D of "DPS".
    const qsizetype inicio = marca + 4;
    // "DPS", city 7, registration type 1, registration 14, series 5, number 15.
    const QString id = aXml.mid(inicio, 45);
    // The first 10 characters (DPS and city) and the last 20 (series and number) stay; between
    // them go type 2 and the full CNPJ, 10 + 1 + 14 + 20 = 45.
    const QString esperado = id.left(10) + QLatin1Char('2') + cnpj + id.mid(25);
    if (id == esperado) return false;
    // The block expected from the builder: 12ABC34501DE35 leaves the digits 123450135, padded to
    // 00000123450135 after a 2. Exactly 11 digits get type 1 instead.
    const QString doBuilder = (digitos.size() == 11 ? QStringLiteral("1") : QStringLiteral("2")) +
                              digitos.rightJustified(14, QLatin1Char('0'));
    // Replaced only when the Id has exactly 45 characters up to the closing quote and holds that
    // block; anything else is logged and left as it came.
    if (id.size() == 45 && aXml.mid(inicio + 45, 1) == QLatin1String("\"") && id.mid(10, 15) == doBuilder) {
        oXml = aXml.left(inicio) + esperado + aXml.mid(inicio + 45);
        LogInfo(kArea, QStringLiteral("Id da DPS corrigido para o CNPJ alfanumerico"), id + QStringLiteral(" -> ") + esperado);
        return true;
    }
    LogAviso(kArea, QStringLiteral("Id da DPS de CNPJ alfanumerico fora do esperado - segue sem correcao"),
             id + QStringLiteral(" | CNPJ ") + cnpj);
    return false;
}
