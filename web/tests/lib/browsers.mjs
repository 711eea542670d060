// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium (over the DevTools protocol) and Firefox ESR (over
// WebDriver BiDi), started headless by puppeteer-core; nothing is
// downloaded. A page can be given the es-ES locale: the browser's language
// (navigator.language) and the one Intl falls back to are both set, as a
// browser set up in Spanish has them.
import puppeteer from 'puppeteer-core';

export const kBrowsers = {
  chromium: {
    browser: 'chrome',
    executablePath: process.env.CONOLUX_CHROMIUM ?? '/usr/bin/chromium',
  },
  firefox: {
    browser: 'firefox',
    executablePath: process.env.CONOLUX_FIREFOX ?? '/usr/bin/firefox-esr',
  },
};

export async function launch(name, { locale = 'en-US' } = {}) {
  const kind = kBrowsers[name];
  if (!kind) throw new Error(`no browser called ${name}`);
  const options = { ...kind, headless: true, protocolTimeout: 300_000 };
  const language = locale.replace('-', '_') + '.UTF-8';
  if (name === 'chromium') {
    // Root cannot run Chromium's sandbox; the browser only ever sees the
    // page served from this machine.
    options.args = ['--no-sandbox', `--lang=${locale}`, `--accept-lang=${locale}`];
    options.env = { ...process.env, LANG: language, LANGUAGE: locale.replace('-', '_') };
  } else {
    options.extraPrefsFirefox = { 'intl.accept_languages': locale, 'intl.locale.requested': locale };
  }
  const browser = await puppeteer.launch(options);
  browser.conoluxName = name;
  browser.conoluxLocale = locale;
  if (name === 'firefox' && locale !== 'en-US') {
    await browser.connection.send('emulation.setLocaleOverride', { locale, userContexts: ['default'] });
  }
  return browser;
}

// A new page in the browser's locale, at the size asked for; on a phone
// size the page is laid out as a phone shows it (the viewport meta tag
// counts, touch is on) where the browser can emulate that.
export async function newPage(browser, { width = 1280, height = 800, phone = false } = {}) {
  const page = await browser.newPage();
  if (browser.conoluxName === 'chromium') {
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', { locale: browser.conoluxLocale });
    await page.setViewport({ width, height, isMobile: phone, hasTouch: phone, deviceScaleFactor: 1 });
  } else {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
  }
  page.setDefaultTimeout(30_000);
  return page;
}
