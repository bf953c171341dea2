/*
 * Keeps the CT-e settings, certificate, emission type and loaded XML together, and builds a new
 * authority client from them on each call, so a changed emission type takes effect from the next
 * client.
 */
#include "fiscal/transport/ComponenteCTe.h"

#include "platform/fiscal/Assinatura.h"

TComponenteCTe::TComponenteCTe(TConfiguracaoCTe config, std::shared_ptr<TCertificadoA1> certificado)
    : m_config(std::move(config)), m_certificado(std::move(certificado)) {}

TClienteCTe TComponenteCTe::Cliente() const {
    TConfigClienteCTe c;
    c.uf = m_config.UF;
    c.tpAmb = m_config.tpAmb;
    c.svc = m_forma == TFormaEmissao::teSVCRS ? QStringLiteral("SVCRS")
            : m_forma == TFormaEmissao::teSVCSP ? QStringLiteral("SVCSP")
                                                : QString();
    c.arquivoCAs = m_arquivoCAs;
    c.limiteSegundos = m_limite;
    return TClienteCTe(c, m_certificado);
}

QString TComponenteCTe::Chave() const {
    const qsizetype i = m_xml.indexOf("Id=\"CTe");
    // Skips the 7 characters of Id="CTe to reach the 44-character key.
    return i < 0 ? QString() : QString::fromLatin1(m_xml.mid(i + 7, 44));
}
